#pragma once
// The device types with their host codes and the titles the user sees.
// Lists of device types are filled from this table in row order, which is
// why the e-mail row comes before the fax row and the display row is last.

#include <QString>

// The device types as records store them.
struct OutputDeviceType
{
    enum : int {
        Scs = 0, // the three print types
        Afp = 1,
        Hpt = 2,
        Fax = 3,
        Email = 4,
        Display = 5,
        File = 6,
        DocStore = 7,
        Last = DocStore,
    };
};

// A device's rotation as records store it. A print (*SCS) device shows 0
// and 1 as "0" and "90" and knows the two host choices; the other types
// show them as "0" and "1" (portrait and landscape).
struct OutputRotation
{
    enum : int {
        Portrait = 0,
        Landscape = 1,
        Auto = 2,          // "*AUTO", print only
        DeviceDefault = 3, // "*DEVD", print only
        Document = 4,      // "*DOC": the document's own
    };
};

struct OutputDeviceTypeRow
{
    int type;          // an OutputDeviceType; negative ends the table
    const char* code;  // the host's keyword, written into WVD and JVX records
    const char* title; // UTF-8
};

// Rows in display order, closed by a row of type -1. The file and
// document-store types share "*FIL", so a code lookup always gives the file.
extern const OutputDeviceTypeRow OutputDeviceTypeTable[];

// The first row of that type, or null.
const OutputDeviceTypeRow* FindOutputDeviceType(int type);

// The title of the type; empty for a type not in the table.
QString OutputDeviceTypeTitle(int type);
