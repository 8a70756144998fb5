#pragma once
// Where the model gets its code-page translators for the JVX file: from the
// host library of the designer services. Without one there are no
// translators and JVX text of version 19 and later goes out and comes in as
// raw UTF-16LE.

class ITranslator;

// A new translator set to the mode (2 for writing, 3 for reading), or null
// when none can be had. The caller owns it.
ITranslator* CreateModelTranslator(int mode);
