#pragma once
// Dialog 133 over COptionsDirectoryPropPage: three folders, each with "...".

#include "designer/shell/options/OptionsDirectoryPropPage.h"
#include "designer/shell/options/OptionsPropPageView.h"

class COptionsDirectoryPropPageView : public COptionsPropPageView
{
public:
    COptionsDirectoryPropPageView(COptionsDirectoryPropPage& model, QWidget* parent = nullptr);
};
