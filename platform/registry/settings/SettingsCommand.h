#pragma once
// The settings command `kwvd-settings`: a value of the settings store read
// or set from a script, as the run scripts set up a program's first
// settings. Setting takes the store's own lock like any program's write, so
// a program writing its settings meanwhile loses nothing.
//
//   kwvd-settings set [--if-unset] ROOT KEY NAME (--text VALUE | --number N)
//   kwvd-settings get ROOT KEY NAME
//
// ROOT is user, machine or classes; KEY a "\"-separated path below it, made
// when missing. --if-unset leaves a value that is there and not an empty
// text. get prints a text or number; exit status 1 when there is none.

#include <QStringList>

#include <string>

struct SettingsCommandResult
{
    int status = 0;
    std::string out; // what goes to standard output
    std::string err; // what goes to standard error
};

SettingsCommandResult RunSettingsCommand(const QStringList& arguments);

// The command's usage, as --help prints it.
const char* SettingsUsage();
