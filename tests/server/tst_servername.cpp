// Which database names reach a server and which are local files.
#include "catalogue/ConnectionParameters.h"
#include "db/DatabaseName.h"

#include <QtTest>

class tst_ServerName : public QObject
{
    Q_OBJECT

private slots:
    void recognised_data();
    void recognised();
};

// clang-format off
void tst_ServerName::recognised_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("server");
    QTest::newRow("host")                 << "photoserver:/srv/quillmoor/club.fdb" << true;
    QTest::newRow("host and port")        << "127.0.0.1/3051:/tmp/data/club.fdb"   << true;
    QTest::newRow("host and service")     << "photoserver/gds_db:/srv/club.fdb"    << true;
    QTest::newRow("IPv6 address")         << "[::1]:/srv/club.fdb"                  << true;
    QTest::newRow("IPv6 address, port")   << "[::1]/3051:/srv/club.fdb"             << true;
    QTest::newRow("URL form")             << "inet://photoserver/srv/club.fdb"      << true;
    QTest::newRow("alias on a server")    << "photoserver:club"                     << true;
    // A ':' inside an absolute or relative path, a bare file name and an empty name are all local.
    QTest::newRow("absolute path")        << "/home/u/Documents/MarrowinV3.fdb"     << false;
    QTest::newRow("absolute, with ':'")   << "/home/u/a:b/MarrowinV3.fdb"           << false;
    QTest::newRow("relative path")        << "photos/MarrowinV3.fdb"                << false;
    QTest::newRow("relative, with ':'")   << "photos/2024/a:b.fdb"                  << false;
    QTest::newRow("bare file name")       << "MarrowinV3.fdb"                       << false;
    QTest::newRow("empty")                << ""                                     << false;
    // Malformed host parts are local: nothing before ':', a '/' with no port before the ':', or an
    // unclosed '['.
    QTest::newRow("leading ':'")          << ":/srv/club.fdb"                       << false;
    QTest::newRow("no port after '/'")    << "host/:/srv/club.fdb"                  << false;
    QTest::newRow("unclosed bracket")     << "[::1/srv/club.fdb"                    << false;
}
// clang-format on

void tst_ServerName::recognised()
{
    QFETCH(QString, name);
    QFETCH(bool, server);
    // Only the boolean result is compared; the host or path that isServerName found is not
    // checked.
    QCOMPARE(db::isServerName(name), server);
}

QTEST_GUILESS_MAIN(tst_ServerName)
#include "tst_servername.moc"
