#pragma once
// The "Queue" page (dialog 106) of the client's Options sheet: start-up,
// queue and message-monitoring settings of the sheet's copy. A page never
// shown keeps what it was given. After OK Filter is upper-cased and cut
// before its first blank and Type is a queue type code again (11, 12, 13,
// 21, 22, 23).

#include "faxclient/ui/ClientOptionsPage.h"

#include <QString>
#include <QStringList>

class CQueueOptionsPage : public CClientOptionsPage
{
public:
    enum {
        IDD = 106
    };
    enum ControlId : int {
        IDC_FILTER = 1050,
        IDC_TYPE = 1057,
        IDC_AUTOLOAD = 1067,
        IDC_GROUPING = 1079,
        IDC_WAIT_TIME = 1080,
        IDC_AUTOSIZE = 1084,
        IDC_MONITOR = 1085,
        IDC_MONITOR_MINUTES = 1086,
        IDC_MONITOR_SECONDS = 1087,
        IDC_CACHE = 1129,
        IDC_EVERY_LABEL = 1133,
        IDC_MINUTES_LABEL = 1134,
        IDC_SECONDS_LABEL = 1135,
        // Labels and groups without an id of their own.
        IDC_STARTUP_GROUP = 0xFF01,
        IDC_QUEUE_GROUP = 0xFF02,
        IDC_MONITOR_GROUP = 0xFF03,
        IDC_FILTER_LABEL = 0xFF04,
        IDC_TYPE_LABEL = 0xFF05,
        IDC_GROUPING_LABEL = 0xFF06,
        IDC_RECORDS_LABEL = 0xFF07,
        IDC_WAIT_LABEL = 0xFF08,
        IDC_WAIT_SECONDS_LABEL = 0xFF09,
    };

    explicit CQueueOptionsPage(ClientSettings& values);
    ~CQueueOptionsPage() override;

    // The queue type list's entries, and the codes behind them.
    static QStringList TypeTexts();
    // 12 to 1, 13 to 2, 21 to 3, 22 to 4, 23 to 5, any other code to 0.
    static int TypeIndexOf(int code);
    // The other way; any other index gives 11.
    static int TypeCodeOf(int index);
    // A user name as typed, as the client keeps it: upper-cased, cut before
    // its first blank.
    static QString UserNameOf(const QString& typed);

    // The view was made: the type shown as its entry, the monitoring
    // controls enabled by MsgMonitoring, the values shown.
    void OnInitDialog();
    // A click on "Monitor For Messages": the five monitoring controls follow
    // the box; what they hold stays.
    void OnMonitorClicked();
    // After the values were taken: the user name and the type code.
    void OnOK() override;

protected:
    QWidget* MakeView(QWidget* parent) override;

private:
    void EnableMonitoring(bool enable);

    int m_typeIndex = 0;
};
