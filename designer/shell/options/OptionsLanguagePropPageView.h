#pragma once
// Dialog 135 over COptionsLanguagePropPage.

#include "designer/shell/options/OptionsLanguagePropPage.h"
#include "designer/shell/options/OptionsPropPageView.h"

class COptionsLanguagePropPageView : public COptionsPropPageView
{
public:
    COptionsLanguagePropPageView(COptionsLanguagePropPage& model, QWidget* parent = nullptr);
};
