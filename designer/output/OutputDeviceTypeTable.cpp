#include "designer/output/OutputDeviceTypeTable.h"

const OutputDeviceTypeRow OutputDeviceTypeTable[] = {
    {OutputDeviceType::Scs, "*SCS", "Print (SCS)"},
    {OutputDeviceType::Afp, "*AFP", "Print (AFP)"},
    {OutputDeviceType::Hpt, "*HPT", "Print (HPT)"},
    {OutputDeviceType::Email, "*EML", "Email"},
    {OutputDeviceType::Fax, "*FAX", "Fax"},
    {OutputDeviceType::File, "*FIL", "File"},
    {OutputDeviceType::DocStore, "*FIL", "DocStore"},
    {OutputDeviceType::Display, "*DSP", "Display"},
    {-1, "", ""},
};

const OutputDeviceTypeRow* FindOutputDeviceType(int type)
{
    if (type < 0)
        return nullptr;
    for (const OutputDeviceTypeRow* row = OutputDeviceTypeTable; row->type >= 0; ++row) {
        if (row->type == type)
            return row;
    }
    return nullptr;
}

QString OutputDeviceTypeTitle(int type)
{
    const OutputDeviceTypeRow* row = FindOutputDeviceType(type);
    return row ? QString::fromUtf8(row->title) : QString();
}
