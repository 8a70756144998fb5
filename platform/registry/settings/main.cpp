// kwvd-settings: reads or sets a value of the settings store from a script.

#include "platform/framework/ProgramOptions.h"
#include "platform/registry/settings/SettingsCommand.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    if (const auto status = kwvd::AnswerStandardOption(argc, argv, "kwvd-settings", SettingsUsage()))
        return *status;
    QCoreApplication application(argc, argv);
    const SettingsCommandResult result = RunSettingsCommand(QCoreApplication::arguments().mid(1));
    std::fputs(result.out.c_str(), stdout);
    std::fputs(result.err.c_str(), stderr);
    return result.status;
}
