#pragma once

#include <QCoroTask>
#include <QString>

namespace qx {

class DataModel;

// The account actions the screens offer besides the sign-in sheet. Dialogs
// and bars go through dialogService().

// True for a signed-in user whose record names no referer; otherwise shows
// "Must SIGN IN First" in the notice bar and answers false.
QCoro::Task<bool> logined(DataModel &model);
QString mustSignInText();

// Signed out: asks for the sign-in sheet at the next home build. Signed in:
// signs out at the service and locally, then fetches the user record.
QCoro::Task<> loginlogout(DataModel &model);

// Starts the Google client's sign-out without waiting for it.
void startGoogleSignOut();

// Asks for a referral code and submits it.
QCoro::Task<> referCode(DataModel &model);
// What the referral dialog accepts, and what the submit step accepts.
inline constexpr auto kReferCodeInputPattern = "^[0-9]{6,8}$";
inline constexpr auto kReferCodeSubmitPattern = "^[a-zA-Z0-9]{6,8}$";
inline constexpr quint32 kAdaptiveDialogButtonColour = 0xFF2633C5;
// "10.0 GB" for 10 GiB.
QString gigabytesText(qint64 bytes);

// Runs the account deletion flow (deletion dialog with its PIN button).
QCoro::Task<> deleteAccount(DataModel &model);

} // namespace qx
