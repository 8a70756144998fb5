#ifndef KWVD_INSTALLER_VARIABLE_BLOCK_H
#define KWVD_INSTALLER_VARIABLE_BLOCK_H
/* The table of named text variables an installer's script engine passes to
   every export of libKelpin.so, and the thirteen exports. Names are kept as
   "%NAME%" in fixed-width name slots, values as 8-bit texts in fixed-width
   value slots, each ended by a NUL within its slot. The installer owns the
   block and its slots; an export reads its inputs from it and writes its
   outputs, and the error text DLLERROR, into it.

   The address fields are pointer-sized, so a 64-bit installer lays the
   block out with its own pointers; the 32-bit fields keep their order. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct InstallerVariableBlock
{
    uint32_t reserved[2];
    uint32_t capacity;       /* the most variables the table can hold */
    uint32_t nameSlotWidth;  /* bytes of each name slot, NUL included */
    uint32_t valueSlotWidth; /* bytes of each value slot, NUL included */
    uint32_t count;          /* variables in use, slots 0 to count - 1 */
    char* names;             /* slot i lies i * nameSlotWidth further */
    char* values;            /* slot i lies i * valueSlotWidth further */
    uint32_t unused[2];
    char* parameter; /* the call's parameter text */
} InstallerVariableBlock;

/* The library's file, for dlopen; each export is looked up by its name. */
#define KELPIN_LIBRARY "libKelpin.so.1"

/* Every export: 0 for success, 1 for failure; GetSpecialFolder 1 and 0. A
   failure's text is in DLLERROR (empty after a success); the library shows
   no window. Variables each export reads (<-) and writes (->):

   GetPDriverDirectory   -> PRINTER_PATH, the spooler's driver directory
   AddPDriver            <- DRIVER_SRCFILE (a file of PRINTER_PATH),
                            PRINTER_PATH, DRIVER_NAME: the driver and a
                            printer of that name on the port "IBM_AS400:",
                            which it registers; both may exist already
   AddPDriver2           <- DRIVER_SRCFILE, DRIVER_NAME, PRINT_PORT: a
                            raster driver and its printer on that port,
                            which must be registered
   DeletePDriver2        <- DRIVER_NAME: the printer and the driver of that
                            name; none installed is success
   DeletePDriver3        <- DRIVER_NAME, PRINTER_NAME: the printer, then
                            the driver also when there was no printer
   AddPMonitor           <- MON_NAME, MON_SRCFILE (its library: a file of
                            the driver directory, or a path); one installed
                            is success
   DeletePMonitor        <- MON_NAME; none installed is success
   GetAS400Info          <- the parameter text, a shared-folder name;
                         -> USER_ID, UNIQUE_NAME (the computer's six
                            letters in REGPCUSR.LOG), SHARED_FOLDER
                            ("\\SYS\QDLS\<folder>\"), SYSTEM_NAME
   GetPrimarySystemName  -> SYSTEM_NAME, the default host system
   CheckLibrary          <- SYSTEM_NAME, LIBRARY; writes nothing
   SplitPath             <- SPLIT_PATH; -> SPLIT_DRIVE (its first two
                            characters), SPLIT_PATH (the rest)
   GetOSVersion          -> OS_VER_MAJ, OS_VER_MIN
   GetSpecialFolder      <- SPECIALFLR: "MyDocuments", "ProgramFiles" or
                            "AppData"; -> SPECIALFLR, that folder's path */
typedef int (*KelpinExport)(InstallerVariableBlock* block);

int GetPDriverDirectory(InstallerVariableBlock* block);
int AddPDriver(InstallerVariableBlock* block);
int AddPDriver2(InstallerVariableBlock* block);
int DeletePDriver2(InstallerVariableBlock* block);
int AddPMonitor(InstallerVariableBlock* block);
int DeletePMonitor(InstallerVariableBlock* block);
int GetAS400Info(InstallerVariableBlock* block);
int GetPrimarySystemName(InstallerVariableBlock* block);
int CheckLibrary(InstallerVariableBlock* block);
int SplitPath(InstallerVariableBlock* block);
int GetOSVersion(InstallerVariableBlock* block);
int DeletePDriver3(InstallerVariableBlock* block);
int GetSpecialFolder(InstallerVariableBlock* block);

#ifdef __cplusplus
}
#endif

#endif
