#pragma once
// The window of the "Add Font"/"Edit Font" dialog: maps the control ids of
// CAS400FontAddDialog to its widgets, hands the buttons to the model and
// opens the context menu of font exchange files on a right-button double
// click on the background.

#include "designer/resources/ui/AS400FontAddDialog.h"

#include <QDialog>

class QMenu;
struct FontDialogRun;

class CAS400FontAddDialogView : public QDialog
{
    Q_OBJECT

public:
    explicit CAS400FontAddDialogView(QWidget* parent = nullptr);
    ~CAS400FontAddDialogView() override;

    CAS400FontAddDialog& Model() { return m_model; }
    // The context menu, made on first use.
    QMenu* ContextMenu();

protected:
    void showEvent(QShowEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void Show();
    void Read();
    void FocusFailed();

    CAS400FontAddDialog m_model;
    QMenu* m_menu = nullptr;
    bool m_initialised = false;
};

// Registers the texts of the font dialogs; harmless again.
void RegisterFontDialogStrings();
// The font dialog run modally for the font commands of the font list; TRUE
// on OK with the chosen pair and list choice in run.
BOOL RunAS400FontDialog(CFontManager& manager, FontDialogRun& run);
// The add-font dialog (edit mode for an existing font) run modally; font
// receives the font added. Whether a font was added or changed.
BOOL RunAS400FontAddDialog(CFontManager& manager, CAS400Font*& font, BOOL editMode, QObject* parent);
