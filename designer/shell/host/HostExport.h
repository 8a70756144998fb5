#pragma once
// The export of a document to the host as the program runs it: the socket
// road (the "Export To Server" dialog, then the upload through
// CAS400SoxClient). What the file road needs of the program (the host's
// folders as local folders, the host program call) the model asks of the
// host library of the designer services: ServerAccess.

#include "platform/framework/Types.h"

#include <QString>

class CDesignerDoc;
class SoxUploadMonitor;

inline constexpr UINT IDS_CONNECT_FAILED = 233;
inline constexpr UINT IDS_MEMBER_EXISTS_OVERWRITE = 277;
inline constexpr UINT IDS_AUTO_IMPORT_FAILED = 304;
inline constexpr UINT IDS_AUTO_IMPORT_WARNINGS = 305;

// The host answers a program call that ran with warnings with this code.
inline constexpr int kImportWarningsReply = 1200;

void RegisterHostExportStrings();

// Export WVD when ExportUsingSockets is 1: the dialog, with the upload as
// its Export. Returns what went where once an upload is done, else empty.
QString ExportUsingSockets(CDesignerDoc* doc);

// The upload of one export: the JVX file written into a folder of its own,
// sent with everything beside it, imported on request. Non-zero when it is
// done (also when the host's import gave warnings); the user has been told
// why when it is not, or what went and what did not when the monitor
// stopped it. The folder is gone afterwards, whatever happened.
// *told, when given, says what went where after a done upload.
int UploadUsingSockets(CDesignerDoc* doc, QString memberName, int version, BOOL autoImport, BOOL overwrite,
                       SoxUploadMonitor* monitor = nullptr, QString* told = nullptr);
