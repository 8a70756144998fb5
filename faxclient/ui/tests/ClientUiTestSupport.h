#pragma once
// What the client's window tests share: a picture of a window saved into the
// build folder for a person to look at, with the check of what every such
// picture must show; the user's part in the real dialogs (a click on a
// button's text, a directory entry typed, the save chooser answered); and
// values of the client profile.

#include "faxclient/ClientSettings.h"
#include "platform/registry/RegistryStore.h"
#include "shared/faxdialogs/DirControlDlg.h"
#include "tests/support/ComboChoices.h"
#include "tests/support/DialogControlFinder.h"
#include "tests/support/DialogSteps.h"
#include "tests/support/RealDialogs.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/WindowPicture.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <utility>

inline void SaveScreenshot(QWidget* window, const QString& fileName)
{
    QApplication::processEvents();
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(KWVD_SCREENSHOT_DIR)));
    const QImage shot = window->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(QStringLiteral(KWVD_SCREENSHOT_DIR "/") + fileName)) << fileName.toStdString();
}

// The size typed into the platform's font dialog (its one field that takes
// only numbers).
inline void TypeFontSize(QWidget* fontDialog, const QString& size)
{
    for (auto* edit : fontDialog->findChildren<QLineEdit*>()) {
        if (qobject_cast<const QIntValidator*>(edit->validator()) == nullptr)
            continue;
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, size);
        return;
    }
    ADD_FAILURE() << "no size field in \"" << fontDialog->windowTitle().toStdString() << "\"";
}

// The directory control dialog as the user fills it: the name typed over
// the one it opens on, then company, fax number and attention, then OK.
inline DialogAnswer TypeDirectoryEntry(const QString& code, const QString& company, const QString& faxNumber,
                                       const QString& attention)
{
    return DialogAnswer::Do(
               [=](QWidget* window) {
                   auto* dialog = qobject_cast<CDirControlDlg*>(window);
                   ASSERT_NE(dialog, nullptr) << "no directory control dialog";
                   const DirControlIds& ids = CDirControlDlg::Ids(DirVariant::Client);
                   const std::pair<QLineEdit*, QString> fields[] = {
                       {dialog->NameList()->lineEdit(), code},
                       {RequireDialogControl<QLineEdit>(dialog, ids.company), company},
                       {RequireDialogControl<QLineEdit>(dialog, ids.faxNumber), faxNumber},
                       {RequireDialogControl<QLineEdit>(dialog, ids.attention), attention},
                   };
                   for (const auto& [edit, text] : fields) {
                       edit->setFocus(Qt::TabFocusReason);
                       QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
                       QTest::keyClicks(edit, text);
                   }
               },
               QStringLiteral("the entry ") + code)
        .ThenButton(QStringLiteral("OK"));
}

// The real save chooser answered as a user answers it: the file type of the
// pattern ("*.tif") chosen in its list, the path typed, Enter.
inline DialogAnswer SaveAsType(const QString& path, const char* pattern)
{
    const DialogAnswer typed = DialogAnswer::ChooseFile(path);
    return DialogAnswer::Do(
               [pattern](QWidget* chooser) {
                   auto* types = chooser->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
                   ASSERT_NE(types, nullptr);
                   const int at =
                       types->findText(QStringLiteral("(%1)").arg(QLatin1String(pattern)), Qt::MatchContains);
                   ASSERT_GE(at, 0) << pattern;
                   ChooseInList(types, types->itemText(at), ComboRoad::ArrowKeys);
               },
               QStringLiteral("type ") + QLatin1String(pattern))
        .Then([typed](QWidget* chooser) { typed.Run(chooser); }, typed.Description());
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

// A client program's surroundings of its own: its data folder, and the
// folder and display its one-instance socket is named in, so that tests and
// the programs they start meet nobody else's client. In the desktop lane the
// display stays the lane's, which the keys go through (each run of the lane
// has its own, so the socket named after it meets nobody else's client).
class ScopedClientPlace
{
public:
    enum class Display {
        OwnName,
        Lanes
    };

    explicit ScopedClientPlace(Display display = Display::OwnName)
    {
        EXPECT_TRUE(m_data.isValid());
        EXPECT_TRUE(m_temp.isValid());
        m_xdg.Set(m_data.path());
        m_tmpdir.Set(m_temp.path());
        if (display == Display::OwnName) {
            m_display.Set(QStringLiteral(":kwvd-test-%1").arg(QCoreApplication::applicationPid()));
            m_wayland.Set(QString());
        }
    }
    ScopedClientPlace(const ScopedClientPlace&) = delete;
    ScopedClientPlace& operator=(const ScopedClientPlace&) = delete;

    QString DataPath() const { return m_data.path(); }

private:
    QTemporaryDir m_data;
    QTemporaryDir m_temp;
    ScopedEnv m_xdg{"XDG_DATA_HOME"};
    ScopedEnv m_tmpdir{"TMPDIR"};
    ScopedEnv m_display{"DISPLAY"};
    ScopedEnv m_wayland{"WAYLAND_DISPLAY"};
};

// The place of a client started in the desktop lane.
class LaneClientPlace : public ScopedClientPlace
{
public:
    LaneClientPlace() : ScopedClientPlace(Display::Lanes) {}
};
