#pragma once
// The catalogue's requests with a window: each request runs on a worker
// thread while the user-interface thread keeps drawing and shows, once a
// request takes longer than a moment, which store is being asked and a
// Cancel button. Cancel stops the request in hand (within a second, the
// time the transfer takes to notice) and the refresh with it. The window
// is modal, so nothing starts a second refresh meanwhile. The designer
// installs one with SetCatalogueRequests at start-up.

#include "designer/resources/catalogue/CatalogueRequests.h"

#include <QPointer>

class QProgressDialog;

class CatalogueProgressDialog : public CatalogueRequests
{
public:
    // A request answered within this time shows no window.
    static constexpr int kShowAfterMs = 300;

    CatalogueProgressDialog();
    ~CatalogueProgressDialog() override;

    void Begin() override;
    Outcome Get(const Step& step, XmlDocument& answer, QString& error) override;
    void End() override;

private:
    void ShowWindow();

    QPointer<QProgressDialog> m_dialog;
    bool m_cancelled = false;
    bool m_arrowCursor = false;
};

// Makes every later catalogue refresh use the window.
void InstallCatalogueProgressDialog();
