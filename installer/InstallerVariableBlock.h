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

/* Every export: 0 for success, 1 for failure; GetSpecialFolder 1 and 0. */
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
