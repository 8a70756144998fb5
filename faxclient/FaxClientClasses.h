#pragma once
// Registration of the fax client's serialisable classes and the strings of
// its model, so that an archive finds the classes by the names stored in the
// queue cache and the directory files. Called at program start, and by tests, before any archive is
// read.

void RegisterFaxClientClasses();
