#include <QTest>
class TestZephyxVpnWindows : public QObject { Q_OBJECT };
QTEST_GUILESS_MAIN(TestZephyxVpnWindows)
#include "tst_zephyx_vpn_windows.moc"
