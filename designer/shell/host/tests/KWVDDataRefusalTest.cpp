// "Execute WVD" with a required field left empty, times every way the user
// may close it, by real clicks and keys offscreen: a way of accepting shows
// the refusal once and keeps the dialog open with the empty field focused; a
// way of giving up closes it with no box. The request keeps what it held,
// the emptied field and another typed on the way.

#include "designer/document/WvdCrtRequest.h"
#include "designer/shell/host/KWVDDataDlg.h"
#include "designer/shell/tests/AppTestEnvironment.h"
#include "tests/support/ClosingWays.h"
#include "tests/support/RealDialogs.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>

namespace kwvd_data_refusal_test {

namespace {

using Dlg = CKWVDDataDlg;

struct RequiredField
{
    const char* name;
    int field;
    QString message;
    int other;
};

void PrintTo(const RequiredField& f, std::ostream* os)
{
    *os << f.name;
}

const RequiredField kFields[] = {
    {"system", Dlg::IDC_SYSTEM, QStringLiteral("Enter a value for \"System Name\""), Dlg::IDC_WVD_NAME},
    {"user", Dlg::IDC_USER, QStringLiteral("Enter a value for \"User\""), Dlg::IDC_FILE_NAME},
    {"wvd_library", Dlg::IDC_WVD_LIBRARY, QStringLiteral("Enter a value for \"Library\""), Dlg::IDC_OUTPUT_QUEUE},
};

// What the dialog may store into the request, compared as a whole.
QStringList Stored(const CrtWvdRequest& r)
{
    const SpooledFileIdentity& i = r.GetIdentity();
    return {r.GetSystem(),
            r.GetLibrary(),
            r.GetWvdName(),
            i.GetFileName(),
            i.GetUserName(),
            i.GetOutputQueue(),
            i.GetOutputQueueLibrary(),
            i.GetFormType()};
}

class KWVDDataRefusal : public ::testing::TestWithParam<std::tuple<RequiredField, ClosingWayRow>>
{
protected:
    AppTestEnvironment env;
};

TEST_P(KWVDDataRefusal, StoresNothingAndKeepsTheEmptyFieldOpen)
{
    const auto& [field, way] = GetParam();
    CrtWvdRequest request;
    request.SetSystem(QStringLiteral("SYSA"));
    request.SetLibrary(QStringLiteral("KWVD"));
    request.SetWvdName(QStringLiteral("INVOICE"));
    SpooledFileIdentity& identity = request.GetIdentity();
    identity.SetFileName(QStringLiteral("QSYSPRT"));
    identity.SetUserName(QStringLiteral("ANN"));
    identity.SetOutputQueue(QStringLiteral("PRT01"));
    identity.SetOutputQueueLibrary(QStringLiteral("QGPL"));
    identity.SetFormType(QStringLiteral("*STD"));
    const QStringList before = Stored(request);

    int result = QDialog::Accepted;
    const RefusalRow row = RunRefusalRow(
        [&](RealDialogs& dialogs, QWidget* window, RefusalRow& met) {
            TypeRefusedAndClose(dialogs, window, window, field.other, QStringLiteral("OTHER"), field.field, QString(),
                                way, field.message, met);
        },
        [&] {
            Dlg dialog(&request);
            result = dialog.exec();
        });

    EXPECT_EQ(result, QDialog::Rejected) << "the dialog closed as accepted";
    EXPECT_EQ(Stored(request), before) << "the request took a field";
    ExpectRefusalOutcome(way, row, field.message);
}

INSTANTIATE_TEST_SUITE_P(ExecuteWvd, KWVDDataRefusal,
                         ::testing::Combine(::testing::ValuesIn(kFields), ::testing::ValuesIn(kClosingWays)),
                         RefusalRowName<KWVDDataRefusal::ParamType>);

} // namespace

} // namespace kwvd_data_refusal_test
