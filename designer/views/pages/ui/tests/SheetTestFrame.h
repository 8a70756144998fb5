#pragma once
// The frame of the property sheet tests: it answers only the layout
// section, kept in the test's own registry folder.

#include "platform/registry/RegistryStore.h"
#include "tests/support/NullDesignFrame.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

class LayoutFrame : public NullDesignFrame
{
public:
    QString section = QStringLiteral("Software\\Qorvane\\SheetTests\\Workspace");

    std::optional<kwvd::RegistryKey> OpenLayoutKey(const QString& subsection, bool create) override
    {
        kwvd::RegistryStore& store = kwvd::RegistryStore::Instance();
        const QString path = section + QLatin1Char('\\') + subsection;
        return create ? store.CreateKey(kwvd::RegistryRoot::CurrentUser, path)
                      : store.OpenKey(kwvd::RegistryRoot::CurrentUser, path);
    }
};

// A picture of the sheet's window in the build's screenshot folder, as
// element-sheet-<name>.png, for a person to look at.
inline void SaveSheetPicture(QWidget& window, const char* name)
{
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(KWVD_SCREENSHOT_DIR)));
    QCoreApplication::processEvents();
    const QImage picture = window.grab().toImage();
    EXPECT_FALSE(picture.isNull());
    EXPECT_TRUE(picture.save(QStringLiteral(KWVD_SCREENSHOT_DIR "/element-sheet-%1.png").arg(QLatin1String(name))));
}
