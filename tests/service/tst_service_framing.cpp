// The framing that quarnix-service follows on every connection to refuse
// oversized or ill-framed requests before they are buffered.
#include "request_framing.h"

#include <QTest>

using qx::service::RequestFraming;

namespace {
// Feeds raw request bytes straight into RequestFraming, with no socket or process, and checks when
// it refuses and how many requests it sees completed. Each row of framing_data() pairs the bytes
// with the expected outcome, and framing() replays them in pieces of different sizes. The limits
// are kept small so that short rows can meet them exactly or pass them by one byte.
constexpr qsizetype kMaxHead = 256;
constexpr qint64 kMaxBody = 100;

// Adds the blank line that ends the header block, so each header passed in must bring its own
// CRLF.
QByteArray head(const QByteArray &headers) { return "POST /api/x/ HTTP/1.1\r\nHost: a\r\n" + headers + "\r\n"; }
// Chunk sizes are hexadecimal: 60 bytes start with "3c". The closing zero chunk is not added here;
// rows that need it append it.
QByteArray chunk(const QByteArray &data) { return QByteArray::number(data.size(), 16) + "\r\n" + data + "\r\n"; }
} // namespace

class TestServiceFraming : public QObject {
    Q_OBJECT

private slots:
    void framing_data()
    {
        QTest::addColumn<QByteArray>("wire");
        QTest::addColumn<int>("refusal"); // 0: none
        QTest::addColumn<int>("completed");
        QTest::addColumn<bool>("inHeaders");

        const QByteArray body(kMaxBody, 'b');
        QTest::newRow("GET") << QByteArray("GET / HTTP/1.1\r\nHost: a\r\n\r\n") << 0 << 1 << false;
        QTest::newRow("blank lines first") << QByteArray("\r\n\r\nGET / HTTP/1.1\r\n\r\n") << 0 << 1 << false;
        // The bytes stop inside a header line, so nothing is completed and inHeaders() must stay
        // true.
        QTest::newRow("headers unfinished") << QByteArray("GET / HTTP/1.1\r\nHost:") << 0 << 0 << true;
        // A body of exactly 100 bytes passes. The second request follows without a gap, so a
        // miscounted body would spoil the count of two.
        QTest::newRow("length at the limit, two requests")
            << head("Content-Length: 100\r\n") + body + head("Content-Length: 2\r\n") + "{}" << 0 << 2 << false;
        // Header names ignore case, so this is one header repeated with the same value. That is
        // accepted, while the "lengths differ" row is not.
        QTest::newRow("same length twice")
            << head("Content-Length: 2\r\ncontent-length: 2\r\n") + "{}" << 0 << 1 << false;
        // No body follows: the announced length alone must bring the refusal.
        QTest::newRow("length over the limit") << head("Content-Length: 101\r\n") << 413 << 0 << false;
        // A number too big for the integer type must count as too large, 413, and not as
        // malformed, 400.
        QTest::newRow("length beyond 64 bits")
            << head("Content-Length: 99999999999999999999999\r\n") << 413 << 0 << false;
        QTest::newRow("length not a number") << head("Content-Length: 12a\r\n") << 400 << 0 << false;
        QTest::newRow("negative length") << head("Content-Length: -1\r\n") << 400 << 0 << false;
        QTest::newRow("lengths differ") << head("Content-Length: 2\r\nContent-Length: 3\r\n") << 400 << 0 << false;
        // The two headers give competing ways to find the end of the body, so the request is
        // refused even though each is valid alone.
        QTest::newRow("length and chunked")
            << head("Content-Length: 2\r\nTransfer-Encoding: chunked\r\n") << 400 << 0 << false;
        QTest::newRow("other coding") << head("Transfer-Encoding: gzip, chunked\r\n") << 501 << 0 << false;
        QTest::newRow("folded line") << head("X-A: 1\r\n  continued\r\n") << 400 << 0 << false;
        QTest::newRow("space before colon") << head("Content-Length : 500\r\n") << 400 << 0 << false;
        // The block never ends, so the limit must apply while the headers are still arriving.
        QTest::newRow("header block too large")
            << "GET / HTTP/1.1\r\nX-A: " + QByteArray(kMaxHead, 'a') << 431 << 0 << false;
        // The chunks add up to 60 + 40 = 100, just within the limit. The chunk extension and
        // trailer must be skipped, and the GET behind them is counted only if the end was found
        // correctly.
        QTest::newRow("chunked at the limit, trailer")
            << head("Transfer-Encoding: chunked\r\n") + chunk(body.left(60)) + chunk(body.left(40))
                   + "0;ext=1\r\nX-Trailer: t\r\n\r\n" + "GET / HTTP/1.1\r\n\r\n"
            << 0 << 2 << false;
        // Each chunk is below the limit, but 60 + 41 = 101 is not: the limit applies to the whole
        // body.
        QTest::newRow("chunks over the limit")
            << head("Transfer-Encoding: chunked\r\n") + chunk(body.left(60)) + chunk(body.left(41)) << 413 << 0
            << false;
        QTest::newRow("huge chunk size") << head("Transfer-Encoding: chunked\r\n") + "FFFFFFFFFFFFFFFFFFFF\r\n"
                                         << 413 << 0 << false;
        QTest::newRow("bad chunk size") << head("Transfer-Encoding: chunked\r\n") + "zz\r\n" << 400 << 0 << false;
        // After the two announced bytes "{}" a CRLF must follow; "xx" stands in its place.
        QTest::newRow("chunk without CRLF")
            << head("Transfer-Encoding: chunked\r\n") + "2\r\n{}xx" << 400 << 0 << false;
        // The trailer has 256 lines of 6 bytes, 1536 in all, and no closing blank line. It must be
        // limited like a header block.
        QTest::newRow("endless trailer") << head("Transfer-Encoding: chunked\r\n") + "0\r\n"
                                                + QByteArray("X: 1\r\n").repeated(kMaxHead)
                                         << 431 << 0 << false;
    }
    void framing()
    {
        QFETCH(QByteArray, wire);
        QFETCH(int, refusal);
        QFETCH(int, completed);
        QFETCH(bool, inHeaders);
        // However the bytes are split on the way, the outcome is the same.
        for (const qsizetype piece : {qsizetype(1), qsizetype(7), wire.size()}) {
            // A new object for each piece size, since framing state carries over from one feed()
            // to the next.
            RequestFraming framing({kMaxHead, kMaxBody});
            std::optional<RequestFraming::Refusal> r;
            // Stops at the first refusal. The last piece may be shorter: 24 bytes in sevens go in
            // as 7, 7, 7 and 3.
            for (qsizetype at = 0; at < wire.size() && !r; at += piece)
                r = framing.feed(QByteArrayView(wire).sliced(at, qMin(piece, wire.size() - at)));
            QCOMPARE(r ? r->status : 0, refusal);
            // After a refusal the connection is of no further use, so the request count and header
            // state are compared only for accepted input.
            if (refusal)
                continue;
            QCOMPARE(framing.completedRequests(), completed);
            QCOMPARE(framing.inHeaders(), inHeaders);
        }
    }
};

QTEST_GUILESS_MAIN(TestServiceFraming)
#include "tst_service_framing.moc"
