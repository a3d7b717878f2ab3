#pragma once

// The values the ZephyxVpnExample skin binds to: the body's slots and texts,
// the drawer's lines and one row of the server picker.
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QtQml/qqml.h>

namespace qx {

// The eleven slots of the body for the tunnel's state: which content each
// holds and the gaps between them, in logical pixels of the current height.
struct ExampleBody {
    Q_GADGET
    QML_VALUE_TYPE(exampleBody)
    Q_PROPERTY(bool connected MEMBER connected)
    Q_PROPERTY(bool connecting MEMBER connecting)
    Q_PROPERTY(int adHeight MEMBER adHeight)
    Q_PROPERTY(bool adBanner MEMBER adBanner)
    Q_PROPERTY(double gapAfterAd MEMBER gapAfterAd)
    Q_PROPERTY(double gapAfterText MEMBER gapAfterText)
    Q_PROPERTY(double gapAfterButton MEMBER gapAfterButton)
    Q_PROPERTY(double gapAfterServer MEMBER gapAfterServer)
    Q_PROPERTY(double gapAfterLine MEMBER gapAfterLine)
    Q_PROPERTY(QString headline MEMBER headline)
    Q_PROPERTY(int headlineSize MEMBER headlineSize)
    Q_PROPERTY(QString trafficMonth MEMBER trafficMonth)
    Q_PROPERTY(QString trafficDay MEMBER trafficDay)
    Q_PROPERTY(bool trafficOrange MEMBER trafficOrange)
    Q_PROPERTY(QString accountLine MEMBER accountLine)
    Q_PROPERTY(QString buttonIcon MEMBER buttonIcon)
    Q_PROPERTY(QString serverIcon MEMBER serverIcon)
    Q_PROPERTY(QString serverText MEMBER serverText)
    Q_PROPERTY(bool serverTappable MEMBER serverTappable)
public:
    bool connected = false;  // slot 5 is the green button
    bool connecting = false; // pulsing text, spinner, blank line, traffic last
    int adHeight = 0;        // slot 1: 0, 10 (a gap) or 64
    bool adBanner = false;   // slot 1 holds the banner (not only the space)
    double gapAfterAd = 0;   // slot 2
    double gapAfterText = 0; // slot 4
    double gapAfterButton = 0;
    double gapAfterServer = 0; // slot 8
    double gapAfterLine = 0;   // slot 10
    QString headline;          // slot 3: connected, connecting or exposure text
    int headlineSize = 0;
    QString trafficMonth; // "1.2GB / 10.0GB Monthly, "
    QString trafficDay;   // "12.3MB / 100.0MB Daily"
    bool trafficOrange = false;
    QString accountLine;
    QString buttonIcon; // picture of the connect button's icon
    QString serverIcon; // picture of the server row's icon
    QString serverText;
    bool serverTappable = false; // the public address is known
    bool operator==(const ExampleBody &) const = default;
};

// The drawer's texts.
struct ExampleDrawerTexts {
    Q_GADGET
    QML_VALUE_TYPE(exampleDrawerTexts)
    Q_PROPERTY(QString nameLine MEMBER nameLine)
    Q_PROPERTY(QString mailLine MEMBER mailLine)
    Q_PROPERTY(QString slogan MEMBER slogan)
    Q_PROPERTY(QString referLine MEMBER referLine)
    Q_PROPERTY(QString rateLine MEMBER rateLine)
    Q_PROPERTY(QString signLine MEMBER signLine)
    Q_PROPERTY(bool signedOut MEMBER signedOut)
    Q_PROPERTY(QString deleteLine MEMBER deleteLine)
public:
    QString nameLine; // "<app> v<version> | <account type>"
    QString mailLine; // the masked address, or the sign-in invitation
    QString slogan;
    QString referLine;
    QString rateLine;
    QString signLine;
    bool signedOut = true; // the entry signs in (else it signs out)
    QString deleteLine;
    bool operator==(const ExampleDrawerTexts &) const = default;
};

// One row of the server picker.
struct ExampleServer {
    Q_GADGET
    QML_VALUE_TYPE(exampleServer)
    Q_PROPERTY(QString countryName MEMBER countryName)
    Q_PROPERTY(QString group MEMBER group)
    Q_PROPERTY(QString city MEMBER city)
    Q_PROPERTY(QString countryCode MEMBER countryCode)
    Q_PROPERTY(QString flag MEMBER flag)
    Q_PROPERTY(QString nasname MEMBER nasname)
    Q_PROPERTY(QString title READ title)
    Q_PROPERTY(QString subtitle READ subtitle)
    Q_PROPERTY(bool locked MEMBER locked)
    Q_PROPERTY(bool showsLock MEMBER showsLock)
    Q_PROPERTY(bool picked MEMBER picked)
public:
    QString countryName;
    QString group; // the node's group without "freegroup"
    QString city;
    QString countryCode;
    QString flag; // the flag picture; empty without a country code
    QString nasname;
    bool locked = false;    // the account may not use this node
    bool showsLock = false; // locked, for an account that is not VIP
    bool picked = false;    // the row picked last

    // "<country> <group>" and "<masked address> | <city>".
    QString title() const;
    QString subtitle() const;
    bool operator==(const ExampleServer &) const = default;
};

} // namespace qx
