#pragma once
// What the client's window tests share: a picture of a window saved into the
// build folder for a person to look at, and the user's part in a modal
// dialog played once the dialog is up, and values of the client profile.

#include "faxclient/ClientSettings.h"
#include "platform/registry/RegistryStore.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

inline void SaveScreenshot(QWidget* window, const QString& fileName)
{
    QApplication::processEvents();
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(KWVD_SCREENSHOT_DIR)));
    const QImage shot = window->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(QStringLiteral(KWVD_SCREENSHOT_DIR "/") + fileName)) << fileName.toStdString();
}

// Plays user on the modal dialog of type Dialog as soon as it runs; a dialog
// the user left open is cancelled so the test goes on.
template <class Dialog>
void WhenModal(std::function<void(Dialog&)> user)
{
    QTimer::singleShot(0, [user] {
        auto* dialog = dynamic_cast<Dialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        user(*dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
}

// A value of the client's profile, in the section as the settings name it.
inline void PutProfileValue(const char* section, const char* key, const kwvd::RegistryValue& value)
{
    kwvd::RegistryStore& store = kwvd::RegistryStore::Instance();
    const auto opened =
        store.CreateKey(HKEY_CURRENT_USER, ClientProfileKeyPath() + u'\\' + QString::fromLatin1(section));
    ASSERT_TRUE(opened);
    ASSERT_EQ(store.WriteValue(*opened, QString::fromLatin1(key), value), kwvd::RegistryStatus::Ok);
}

inline std::optional<kwvd::RegistryValue> StoredProfileValue(const char* section, const char* key)
{
    kwvd::RegistryStore& store = kwvd::RegistryStore::Instance();
    const auto opened = store.OpenKey(HKEY_CURRENT_USER, ClientProfileKeyPath() + u'\\' + QString::fromLatin1(section));
    return opened ? store.ReadValue(*opened, QString::fromLatin1(key)) : std::nullopt;
}
