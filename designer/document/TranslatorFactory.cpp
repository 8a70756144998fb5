#include "designer/document/TranslatorFactory.h"

#include "designer/document/DesignerServices.h"
#include "designer/document/HostLibrary.h"

ITranslator* CreateModelTranslator(int mode)
{
    return DesignerServices().HostLibrary().CreateTranslator(mode);
}
