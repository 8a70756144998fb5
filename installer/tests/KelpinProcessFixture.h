#pragma once
// Runs one export of libKelpin.so in a process of its own through
// kelpin-call, as an installer calls it, against stores of the test's own:
// the emulated host, the spooler, the settings store (WIN.INI with it), the
// home and XDG folders, and the computer's name.

#include "platform/registry/RegistryStore.h"
#include "platform/spooler/Spooler.h"
#include "tests/support/ScopedEmuhostStore.h"
#include "tests/support/ScopedEnvironment.h"

#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <list>
#include <string>
#include <utility>
#include <vector>

struct KelpinCallResult
{
    int result = -1;
    std::vector<std::pair<std::string, std::string>> variables; // in table order

    bool Has(const std::string& name) const
    {
        for (const auto& [n, v] : variables) {
            if (n == name)
                return true;
        }
        return false;
    }
    std::string Value(const std::string& name) const
    {
        for (const auto& [n, v] : variables) {
            if (n == name)
                return v;
        }
        return "<absent>";
    }
    // The names the export added to those it was given.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& [n, v] : variables)
            names.push_back(n);
        return names;
    }
};

class KelpinProcessTest : public ::testing::Test
{
protected:
    KelpinProcessTest()
    {
        m_spoolerEnv.Set(m_folder.path() + QStringLiteral("/spooler"));
        m_home.Set(m_folder.path() + QStringLiteral("/home"));
        m_dataHome.Set(m_folder.path() + QStringLiteral("/home/.local/share"));
        m_configHome.Set(m_folder.path() + QStringLiteral("/home/.config"));
        m_computer.Set(QStringLiteral("PC1"));
    }

    QString Folder() const { return m_folder.path(); }
    const ScopedEmuhostStore& Host() const { return m_host; }
    void SetComputerName(const QString& name) { m_computer.Set(name); }
    void SetEnv(const char* name, const QString& value) { m_extra.emplace_front(name).Set(value); }
    void UnsetEnv(const char* name) { m_extra.emplace_front(name).Unset(); }

    // A file copied into the spooler's driver directory, as an installer
    // copies a driver's or a monitor's files before it calls the library.
    void PutInDriverDirectory(const char* name)
    {
        std::string folder;
        ASSERT_TRUE(kwvd::spooler::GetPrinterDriverDirectory(nullptr, 1, &folder));
        QFile file(QFile::decodeName(QByteArray::fromStdString(folder)) + u'/' + QLatin1StringView(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("installed by the test\n");
    }
    // A port made known where the spooler looks for ports, as the monitor
    // that serves it would.
    static void RegisterPort(const char* name)
    {
        ASSERT_TRUE(kwvd::RegistryStore::Instance().CreateKey(
            HKEY_LOCAL_MACHINE,
            QStringLiteral("System\\CurrentControlSet\\Control\\Print\\Ports\\") + QLatin1StringView(name)));
    }

    // The export called with NAME=VALUE variables and kelpin-call options;
    // a failure to run it fails the test.
    KelpinCallResult Call(const char* exportName, const QStringList& variables = {}, const QStringList& options = {})
    {
        QProcess process;
        process.start(QStringLiteral(KELPIN_CALL_PROGRAM), QStringList(options)
                                                               << QString::fromLatin1(exportName) << variables);
        KelpinCallResult call;
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit
            || process.exitCode() != 0) {
            ADD_FAILURE() << exportName << " did not run: " << process.readAllStandardError().toStdString();
            return call;
        }
        const QList<QByteArray> lines = process.readAllStandardOutput().split('\n');
        for (const QByteArray& line : lines) {
            if (line.startsWith('\t') && !call.variables.empty()) {
                call.variables.back().second += '\n' + line.mid(1).toStdString();
                continue;
            }
            const qsizetype equals = line.indexOf('=');
            if (equals < 0)
                continue;
            const std::string name = line.left(equals).toStdString();
            const std::string value = line.mid(equals + 1).toStdString();
            if (name == "result" && call.result < 0)
                call.result = std::stoi(value);
            else
                call.variables.emplace_back(name, value);
        }
        return call;
    }

private:
    QTemporaryDir m_folder;
    ScopedEmuhostStore m_host;
    ScopedRegistryFolder m_registry;
    ScopedEnv m_spoolerEnv{"KWVD_SPOOLER"};
    ScopedEnv m_home{"HOME"};
    ScopedEnv m_dataHome{"XDG_DATA_HOME"};
    ScopedEnv m_configHome{"XDG_CONFIG_HOME"};
    ScopedEnv m_computer{"KWVD_COMPUTER_NAME"};
    std::list<ScopedEnv> m_extra; // the newest first, so each puts back what it found
};
