#pragma once
// The fax client's texts for the conversation with the host, by their
// string-table number where they have one.

inline constexpr char kMsgQueuesActive[] = "DataQueues already Active.  Continue ?"; // 24691
inline constexpr char kMsgNoSystem[] = "No AS/400 system is configured.";            // 24707
inline constexpr char kMsgUserNotRegistered[] =                                      // 24706
    "Your User ID is not registered as a valid Darvel PC User.\nYour AS/400 Administrator will have to register "
    "you User ID before Client will operate.";
inline constexpr char kMsgUniqueFileOpen[] = // 24750
    "Failed to open File of Unique names\n\nPlease verify access to file:\n%1.";
inline constexpr char kUniqueNamesFile[] = "REGPCUSR.LOG"; // 24731
inline constexpr char kMsgUniqueError1[] =
    "Unique file name generation error 1, Please call Qorvane Communications Immediately";
inline constexpr char kMsgUniqueError2[] =
    "Unique file name generation error 2, Please call Qorvane Communications Immediately";
inline constexpr char kMsgUniqueClose[] = "Failed to close File of Unique names";
// The damaged record and the file it is in, behind error 1 or on its own.
inline constexpr char kMsgUniqueRecordAt[] = "File: %1\nRecord: %2";
inline constexpr char kMsgUniqueDamaged[] =
    "A record of the File of Unique names is damaged. It may be this computer's or hold the letters it would get, so "
    "no letters were given to this computer. Please call Qorvane Communications Immediately";
inline constexpr char kMsgCreatingQueues[] = "Creating DataQueues";
inline constexpr char kMsgStartingProgram[] = "Starting Remote Program";
inline constexpr char kMsgLookingForProgram[] = "Looking for the host fax program";
inline constexpr char kMsgDefaultCodePage[] = "Warning, Using Default Code Page";
inline constexpr char kMsgNoTranslation[] = "Error Creating Data Translation Object.";
inline constexpr char kMsgInvalidCcsid[] = " Invalid CCSID";
inline constexpr char kQueueDescription[] = "Qorvane Client DataQueue";

// The status line's icon while the client waits on the host.
inline constexpr int kStatusIconHost = 111;

// The conversation's own texts: a program that cannot be started, a host
// that went silent on a request, a reply that cannot be read.
inline constexpr char kMsgProgramNotStarted[] = "The host fax program %1 could not be started: %2";
inline constexpr char kMsgProgramSilent[] = "The host fax program %1 did not answer the request for %2.";
inline constexpr char kMsgProgramEnded[] =
    "The host fax program %1 ended before it answered the request for %2. The next request starts it again.";
inline constexpr char kMsgRequestWaits[] =
    "The host fax program %1 is still busy with an earlier request; the request for %2 waits until it is free.";
inline constexpr char kMsgQueuesLost[] =
    "The data queues of the host fax program %1 were deleted on the host before its answer to the request for %2 "
    "came; what it did is not known. They are made again at the next request.";
inline constexpr char kMsgReplyRefused[] =
    "The host fax program %1 sent a reply to the request for %2 that cannot be read (%3 bytes, %4 expected); "
    "it was refused.";
// A list the host ended before all of it came (a reply dropped, records
// after its end).
inline constexpr char kMsgProgramStillBusy[] =
    "The host fax program %1 is still busy on data queues that were deleted; a second program cannot be started "
    "beside it. Try again when it has ended.";
inline constexpr char kMsgFaxUnfinished[] =
    "The host fax program %1 did not send the whole of fax %2; the pages shown are not complete. Open the fax "
    "again to ask for it again.";
// The title of a fax window whose fax was cut.
inline constexpr char kFaxTitleCut[] = "%1 (not complete)";
inline constexpr char kMsgListTooLong[] =
    "The host fax program %1 holds more entries than a list can carry; the list shown is not complete.";
inline constexpr char kMsgListUnfinished[] =
    "The host fax program %1 did not send the whole queue list; the list shown is not complete. Refresh asks "
    "for it again.";

// The first status pane when no list arrives: a list the host did not send
// whole, a program silent past a bound, a program that ended.
inline constexpr char kStatusListNotComplete[] = "The queue list is not complete";
inline constexpr char kStatusProgramSilent[] = "The host fax program does not answer";
inline constexpr char kStatusProgramEnded[] = "The host fax program has ended";
