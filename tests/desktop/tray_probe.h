#pragma once

// Reads a tray item the way a panel does: its StatusNotifierItem properties
// and its com.canonical.dbusmenu layout, and sends it clicks. Every call is
// asynchronous, so the item may live in the calling thread.
#include <QDBusArgument>
#include <QDBusConnection>
#include <QList>
#include <QSize>
#include <QString>
#include <QVariantMap>

namespace qx::test {

struct TrayMenuEntry {
    int id = 0;
    QVariantMap properties;
    QList<TrayMenuEntry> children;

    QString label() const { return properties.value(QStringLiteral("label")).toString(); }
    bool isSeparator() const
    {
        return properties.value(QStringLiteral("type")).toString() == QLatin1String("separator");
    }
    bool enabled() const { return properties.value(QStringLiteral("enabled"), true).toBool(); }
};

struct TrayItemView {
    QString status;
    QString toolTipTitle;
    QString toolTipText;
    QSize iconSize;      // the largest of IconPixmap
    QByteArray iconData; // ... and its pixels
    QString menuPath;
    QList<TrayMenuEntry> menu; // the top level's entries

    // The entry labelled `label`, or null.
    const TrayMenuEntry *entry(const QString &label) const;
    // Item and menu as text, one line each (evidence for a reader).
    QString dump() const;
};

class TrayProbe {
public:
    TrayProbe(QDBusConnection bus, QString service);

    // Empty on success, otherwise what failed.
    QString read(TrayItemView *view);
    // A click on an entry of the menu that the last read() found.
    QString click(int entryId) const;
    // The same click, sent without waiting for the answer: the entry may end
    // the process before it answers.
    void clickAndGo(int entryId) const;
    QString activate() const; // a left click on the icon

private:
    QDBusConnection m_bus;
    QString m_service;
    QString m_path = QStringLiteral("/StatusNotifierItem");
    QString m_menuPath;
};

} // namespace qx::test
