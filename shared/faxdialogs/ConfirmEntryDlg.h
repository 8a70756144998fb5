#pragma once
// "Darvel": asks whether the entry of a name the directory does not know
// shall be created. Yes ends the dialog with OK (QDialog::Accepted), No
// with Cancel. The fax addressing library's template 103.

#include <QDialog>

class CConfirmEntryDlg : public QDialog
{
    Q_OBJECT

public:
    enum {
        IDD = 103
    };
    enum ControlId : int {
        IDC_YES = 1,
        IDC_NO = 2,
        // The two lines of the question, titled from their own text ids.
        IDC_NOT_FOUND = 0xFF02,
        IDC_CREATE = 0xFF03,
    };

    explicit CConfirmEntryDlg(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
};

// Adds the dialog's texts to the string table; harmless again.
void RegisterConfirmEntryDlgStrings();
