#pragma once
// A spooler store and a settings store of the test's own, empty at the start.

#include "platform/spooler/Spooler.h"
#include "platform/spooler/SpoolerStore.h"

#include "platform/registry/RegistryStore.h"
#include "tests/support/ScopedEnvironment.h"

#include <QFile>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

class SpoolerStoreTest : public ::testing::Test
{
protected:
    SpoolerStoreTest() { m_spoolerEnv.Set(m_spooler.path()); }

    QString StorePath(const char* name) const { return m_spooler.path() + u'/' + QLatin1StringView(name); }

    // A driver at level 2 whose three files are one file of the driver
    // directory.
    static kwvd::spooler::DriverInfo Driver(const char* name, const char* file = "RASDD.DLL")
    {
        kwvd::spooler::DriverInfo driver;
        driver.version = 1;
        driver.name = name;
        driver.environment = kwvd::spooler::kDefaultEnvironment;
        driver.driverPath = driver.dataFile = driver.configFile = file;
        return driver;
    }
    static kwvd::spooler::PrinterInfo Printer(const char* name, const char* driver)
    {
        return {name, "IBM_AS400:", driver, "WinPrint", "RAW"};
    }

private:
    QTemporaryDir m_spooler;
    ScopedEnv m_spoolerEnv{"KWVD_SPOOLER"};
    ScopedRegistryFolder m_registry;
};

// The port of the fixture's printers, registered as an installer does: the
// spooler takes printers only on ports it knows.
inline void RegisterHostPort()
{
    ASSERT_TRUE(kwvd::RegistryStore::Instance().CreateKey(
        HKEY_LOCAL_MACHINE, u"System\\CurrentControlSet\\Control\\Print\\Ports\\IBM_AS400:"));
}

// A monitor's library, copied into the driver directory as an installer
// copies it (the store is made first, with its own files).
inline void PutMonitorLibrary(const char* name)
{
    std::string folder;
    ASSERT_TRUE(kwvd::spooler::GetPrinterDriverDirectory(nullptr, 1, &folder));
    QFile library(QFile::decodeName(QByteArray::fromStdString(folder)) + u'/' + QLatin1StringView(name));
    ASSERT_TRUE(library.open(QIODevice::WriteOnly));
    library.write("monitor\n");
}
