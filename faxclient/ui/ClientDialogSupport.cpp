#include "faxclient/ui/ClientDialogSupport.h"

#include "platform/ui/DialogModel.h"
#include "platform/ui/DialogTextId.h"
#include "platform/ui/HelpPrompt.h"
#include "platform/ui/StringTable.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace {

struct DialogText
{
    UINT dialog;
    UINT control;
    const char* text;
};

// 0xFFxx are the labels and group titles the templates give no id.
const DialogText kDialogTexts[] = {
    {100, 0, "About Client"},
    {100, 1077, "Client Application Version %s for Linux"},
    {100, 1078, "Darvel Client"},
    {100, 1, "OK"},
    {101, 1002, "Connecting to host system."},
    {102, 0, "Zoom"},
    {102, 1003, "25%"},
    {102, 1004, "33%"},
    {102, 1005, "50%"},
    {102, 1006, "66%"},
    {102, 1007, "75%"},
    {102, 1008, "100%"},
    {102, 1009, "125%"},
    {102, 1010, "150%"},
    {102, 1011, "175%"},
    {102, 1012, "200%"},
    {102, 1013, "Custom"},
    {102, 1066, "Fit to Window"},
    {102, 1001, "Maintain aspect ratio"},
    {104, 0, "Image"},
    {104, 0xFF01, "Startup Options"},
    {104, 0xFF02, "Text Options"},
    {104, 0xFF03, "Magnification"},
    {104, 0xFF04, "Rotation"},
    {104, 0xFF05, "Lines Per Inch :"},
    {104, 0xFF06, "Default Font :"},
    {104, 0xFF07, "Margin :"},
    {104, 0xFF08, "Chrs"},
    {104, 0xFF09, "%"},
    {104, 1023, "Maximise new image Window."},
    {104, 1025, "Display Formatted Text."},
    {104, 1026, "Display control characters."},
    {104, 1130, "Display Inline Images"},
    {104, 1019, "&Change..."},
    {104, 1015, "Fit Image to Window"},
    {105, 0, "Send Queue Entry"},
    {105, 1033, "From :"},
    {105, 1034, "To :"},
    {105, 1035, "Attention :"},
    {105, 1036, "Reference :"},
    {105, 1037, "Destination :"},
    {105, 1076, "&Dir..."},
    {105, 1028, "Public Authority :"},
    {105, 1030, "Priority :"},
    {105, 1039, "Department :"},
    {105, 1040, "Logo Code :"},
    {105, 1041, "Signature Code :"},
    {105, 1043, "Current Status :"},
    {105, 1044, "Call cancel code :"},
    {105, 1053, "Next retry on"},
    {105, 1073, "at"},
    {105, 1038, "Defer Delivery"},
    {105, 1074, "&Release"},
    {105, 1075, "&Advanced..."},
    {105, 0xFF20, "Normal"},
    {105, 0xFF21, "None"},
    {105, 0xFF22, "All"},
    {105, 0xFF30, "An Error occurred while loading bitmaps for date & time Buttons.\nBlank Squares may be visible."},
    {106, 0, "Queue"},
    {106, 0xFF00, "Options"},
    {106, 0xFF01, "Startup Options"},
    {106, 0xFF02, "Queue Options"},
    {106, 0xFF03, "Message Monitoring"},
    {106, 0xFF04, "User name :"},
    {106, 0xFF05, "Queue Type :"},
    {106, 0xFF06, "Grouping :"},
    {106, 0xFF07, "Records"},
    {106, 0xFF08, "Wait time :"},
    {106, 0xFF09, "Seconds"},
    {106, 1067, "Automatically display Queue on startup"},
    {106, 1084, "Automatically Size Queue window"},
    {106, 1129, "Cache Queue Locally"},
    {106, 1085, "Monitor For Messages"},
    {106, 1133, "Every :"},
    {106, 1134, "Minutes"},
    {106, 1135, "Seconds"},
    {107, 0xFF00, "User :"},
    {107, 0xFF01, "Type :"},
    {107, 1056, "Refresh"},
    {108, 0, "Notify"},
    {108, 1060, "User :"},
    {108, 1062, "&Add >>"},
    {108, 1065, "<< &Remove"},
    {108, 1061, "Notify :"},
    {108, 1063, "From :"},
    {108, 1064, "Attention :"},
    {131, 0, "Advanced "},
    {131, 1042, "Queued on"},
    {131, 1071, "at:"},
    {131, 1045, "Number of Retries"},
    {131, 1048, "Transmit time (secs)"},
    {137, 0, "Qorvane Message Monitor"},
    {137, 1, "&View Client"},
    {137, 2, "&Ignore"},
    {154, 0, "Select AS/400"},
    {157, 0, "Columns"},
    {157, 1121, "A&vailable Columns:"},
    {157, 1122, "Di&splayed Columns:"},
    {157, 1132, "&Add >>"},
    {157, 1125, "<< &Remove"},
    {157, 1126, "Move &Up"},
    {157, 1127, "Move &Down"},
    {157, 1123, "R&eset"},
    {157, 1128, "Automatically size column widths"},
    {154, 0xFF01, "Select the As/400 System to connect to:"},
};

} // namespace

void SetClientCheckTexts(CDialogModel& model)
{
    model.SetCheckText(DialogCheckMessage::Integer, QStringLiteral("Please enter an integer."));
    model.SetCheckText(DialogCheckMessage::PositiveInteger, QStringLiteral("Please enter a positive integer."));
    model.SetCheckText(DialogCheckMessage::IntegerRange, QStringLiteral("Please enter an integer between %1 and %2."));
    model.SetCheckText(DialogCheckMessage::MaxChars, QStringLiteral("Please enter no more than %1 characters."));
}

void RegisterClientDialogStrings()
{
    for (const DialogText& entry : kDialogTexts)
        StringTable::Add(DialogTextId(entry.dialog, entry.control), QString::fromUtf8(entry.text));
}
