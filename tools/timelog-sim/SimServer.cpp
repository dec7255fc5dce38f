/*
 * Runs the simulated service on an httplib server bound to 127.0.0.1. The API routes answer from
 * TSimContent, the /_sim/ routes let tests read the request log, set fault switches and shape
 * content, and any other path gets a 404. Each connection is read through a TSimRecordingStream
 * that handlers reach through a thread-local pointer, which lets Record log the raw head.
 * HandleApi records the request, applies the faults that answer before authentication, checks
 * Basic credentials, builds the body in AnswerBody and passes it to Deliver. Deliver sends the
 * body whole, one byte at a time or only half, or replaces it with a huge chunked stream.
 */
#include "SimServer.h"

#include "SimIcons.h"
#include "SimSite.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// The connection the current thread is answering; handlers run on it.
thread_local TSimRecordingStream *tCurrentStream = nullptr;

constexpr const char *kXmlUtf8 = "text/xml; charset=utf-8";
constexpr const char *kXmlShiftJis = "text/xml; charset=Shift_JIS";
constexpr const char *kText = "text/plain; charset=utf-8";
// At 20 MiB of output, the huge answer closes its root element.
constexpr size_t kHugeSize = 20u * 1024 * 1024;
// The longest a stalled answer holds its thread when no reset, stop or close by the peer comes
// first.
constexpr auto kStallLimit = 10min;
// The pause before each byte after the first in a trickled answer.
constexpr auto kTrickleStep = 2s;

// An absent parameter yields an empty string.
QString Param(const httplib::Request &req, const char *name)
{
    return QString::fromStdString(req.get_param_value(name));
}

std::string ToStd(const QByteArray &bytes)
{
    return bytes.toStdString();
}

// "%41" to "A", "+" to a blank; a "%" not followed by two hex digits stays.
QByteArray PercentDecode(const QByteArray &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && isxdigit(uchar(text[i + 1])) &&
                   isxdigit(uchar(text[i + 2]))) {
            out += char(QByteArray(text.constData() + i + 1, 2).toInt(nullptr, 16));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

TSimPost DecodePostBody(const std::string &body)
{
    TSimPost post;
    // Field names are compared undecoded. Fields without "=" are skipped, other names are ignored,
    // and a repeated field overwrites the earlier value.
    for (const QByteArray &field : QByteArray::fromStdString(body).split('&')) {
        int eq = field.indexOf('=');
        if (eq < 0)
            continue;
        QByteArray name = field.left(eq);
        QString value = QString::fromUtf8(PercentDecode(field.mid(eq + 1)));
        if (name == "text")
            post.Text = value;
        else if (name == "remsgid")
            post.RemsgId = value;
    }
    return post;
}

bool Authorized(const httplib::Request &req)
{
    QByteArray header = QByteArray::fromStdString(req.get_header_value("Authorization"));
    // The scheme name is matched regardless of case. The strict base64 mode refuses malformed
    // credentials instead of decoding part of them.
    if (!header.toLower().startsWith("basic "))
        return false;
    auto decoded = QByteArray::fromBase64Encoding(header.mid(6).trimmed(),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return false;
    const QByteArray &pair = *decoded;
    // The pair is split at the first colon, so a password may itself contain colons.
    int colon = pair.indexOf(':');
    if (colon < 0)
        return false;
    return TSimContent::CheckPassword(pair.left(colon), pair.mid(colon + 1));
}

void AnswerUnauthorized(httplib::Response &res)
{
    res.status = 401;
    res.set_header("WWW-Authenticate", "Basic realm=\"Timelog\"");
    res.set_content("Authorization Required\n", kText);
}

int Count(const httplib::Request &req)
{
    bool ok = false;
    int n = Param(req, "cnt").toInt(&ok);
    // Example: cnt=500 gives 200, while cnt=0 or cnt=abc gives 20.
    if (!ok || n <= 0)
        return 20;
    return std::min(n, 200);
}

// Whether the peer has gone (so a stalled answer can give up its thread).
bool PeerClosed(int sock)
{
    pollfd p{sock, POLLIN, 0};
    // Polls without waiting. The peek leaves any pending bytes in place for the request reader.
    if (::poll(&p, 1, 0) <= 0)
        return false;
    char c;
    // recv returning 0 means an orderly close; a live peer that has sent more data counts as not
    // closed.
    return ::recv(sock, &c, 1, MSG_PEEK | MSG_DONTWAIT) == 0 || (p.revents & (POLLHUP | POLLERR));
}

QByteArray HugeChunk(size_t offset)
{
    // Built once. Each entry is 1017 bytes, so a chunk needs 65 entries, 66105 bytes, to reach 64
    // KiB (64 entries give only 65088).
    static const QByteArray entry =
        "<entry><id>1</id><memo>" + QByteArray(900, 'x') +
        "</memo><modified>2007-06-01T09:30:00+09:00</modified><author><id>hanako</id></author></entry>\n";
    // Offset 0 is the start of the stream, so the first chunk is the XML declaration and the root
    // start tag.
    if (offset == 0)
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<memos>\n";
    QByteArray chunk;
    while (chunk.size() < 64 * 1024)
        chunk += entry;
    return chunk;
}

QJsonArray PostsJson(const QList<TSimPost> &posts)
{
    QJsonArray all;
    for (const TSimPost &p : posts)
        all.append(QJsonObject{{QStringLiteral("text"), p.Text}, {QStringLiteral("remsgid"), p.RemsgId}});
    return all;
}

} // namespace

TSimServer::TSimServer(quint32 seed) : FContent(seed)
{
    // A stalled or trickling answer holds its thread; many may be open at once.
    new_task_queue = [] { return new httplib::ThreadPool(64); };
    // The library refuses request bodies larger than 8 MiB.
    set_payload_max_length(8 * 1024 * 1024);
    // The library's default also sets SO_REUSEPORT, which would let a second
    // service share a port that is already taken.
    set_socket_options([](socket_t sock) {
        int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    // Control routes are added before the API routes and the catch-alls because the library tries
    // handlers in the order they were added.
    AddControlRoutes();
    AddRoutes();
}

TSimServer::~TSimServer() = default;

// Port 0 lets the system pick a free port, and the chosen port is returned; a failed bind yields
// -1. BaseUrl reads FPort, so Bind has to come before any answer that builds addresses.
int TSimServer::Bind(int port)
{
    if (port == 0)
        FPort = bind_to_any_port("127.0.0.1");
    else
        FPort = bind_to_port("127.0.0.1", port) ? port : -1;
    return FPort;
}

QString TSimServer::BaseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(FPort);
}

// Blocks while serving connections until Shutdown stops the server. It needs a successful Bind
// first.
bool TSimServer::Run()
{
    return listen_after_bind();
}

void TSimServer::Shutdown()
{
    // Stopping the faults first wakes stalled and trickling answers, so their threads end promptly
    // instead of running to their limits.
    FFaults.Stop();
    stop();
}

// Replaces the library's per-connection handling. A fresh recording stream serves one request, so
// its Raw holds only this connection's bytes, and the socket is then shut down and closed.
bool TSimServer::process_and_close_socket(socket_t sock)
{
    TSimRecordingStream stream(sock, 5000, 5000);
    // Set for the handler that runs on this thread inside process_request. It is cleared before
    // the stream goes out of scope so that no stale pointer is left behind.
    tCurrentStream = &stream;
    bool closed = false;
    bool ok = process_request(stream, true, closed, nullptr);
    tCurrentStream = nullptr;
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return ok;
}

void TSimServer::Record(const httplib::Request &req)
{
    // The head comes from the raw bytes, so header order and spelling are kept as sent; the body
    // comes from the library's parsed request. Without a current stream, the line and headers stay
    // empty.
    TSimRequest request = ParseRequestHead(tCurrentStream ? tCurrentStream->Raw() : std::string());
    request.Body = QByteArray::fromStdString(req.body);
    FLog.Add(std::move(request));
}

void TSimServer::AddRoutes()
{
    Get("/friends_msg.asp", [this](const httplib::Request &req, httplib::Response &res) {
        HandleApi(req, res, TApi::Friends);
    });
    Get("/direct_msg.asp", [this](const httplib::Request &req, httplib::Response &res) {
        HandleApi(req, res, TApi::Messages);
    });
    Get("/show.asp", [this](const httplib::Request &req, httplib::Response &res) {
        HandleApi(req, res, TApi::Show);
    });
    Post("/new.asp", [this](const httplib::Request &req, httplib::Response &res) {
        HandleApi(req, res, TApi::Post);
    });
    Get("/", [this](const httplib::Request &req, httplib::Response &res) { HandleSite(req, res); });
    // The pattern allows only letters, digits, underscore, dot and dash in the name, and the
    // capture leaves out the .png suffix.
    Get(R"(/icons/([A-Za-z0-9_.\-]+)\.png)", [](const httplib::Request &req, httplib::Response &res) {
        QByteArray png = IconPng(QString::fromStdString(req.matches[1].str()));
        res.set_content(ToStd(png), "image/png");
    });

    // Anything else the client asks for is recorded too, and not found.
    auto unknown = [this](const httplib::Request &req, httplib::Response &res) {
        // Paths under /_sim/ are left out of the log so that it holds only the client's traffic.
        if (req.path.rfind("/_sim/", 0) != 0)
            Record(req);
        res.status = 404;
        res.set_content("Not Found\n", kText);
    };
    // Added last, so that the earlier, more specific routes match first.
    Get(".*", unknown);
    Post(".*", unknown);
    Put(".*", unknown);
    Delete(".*", unknown);
}

void TSimServer::AddControlRoutes()
{
    Get("/_sim/requests", [this](const httplib::Request &, httplib::Response &res) {
        res.set_content(ToStd(FLog.ToJson()), "application/json");
    });
    Post("/_sim/reset", [this](const httplib::Request &, httplib::Response &res) {
        // Clears the log, the client's posts, the canary counter and all fault switches. The
        // timeline and messages stay; /_sim/clear empties those.
        FLog.Clear();
        FContent.ClearPosts();
        FCanaryHits = 0;
        FFaults.Reset();
        res.set_content("ok\n", kText);
    });
    Post("/_sim/fault", [this](const httplib::Request &req, httplib::Response &res) {
        // Modes are the names ParseFault knows. A path parameter limits the switch to that API
        // path; without one, the switch applies to all paths.
        std::optional<TSimFault> fault = ParseFault(req.get_param_value("mode"));
        if (!fault) {
            res.status = 400;
            res.set_content("unknown mode\n", kText);
            return;
        }
        FFaults.Set(*fault, req.get_param_value("path"));
        res.set_content("ok\n", kText);
    });
    Get("/_sim/canary", [this](const httplib::Request &, httplib::Response &res) {
        // Counts fetches of the addresses named in the XxeHttp document, so a nonzero count shows
        // that the client resolved an external DTD or entity.
        ++FCanaryHits;
        res.set_content("<!-- canary -->\n", "application/xml-dtd");
    });
    Get("/_sim/canary-count", [this](const httplib::Request &, httplib::Response &res) {
        res.set_content(std::to_string(FCanaryHits.load()), kText);
    });
    Post("/_sim/post", [this](const httplib::Request &req, httplib::Response &res) {
        QString kind = Param(req, "kind");
        // Any kind other than "reply" or "dm", including none at all, makes a friend's post.
        TSimPostKind k = kind == QLatin1String("reply") ? TSimPostKind::Reply
                         : kind == QLatin1String("dm")  ? TSimPostKind::Direct
                                                         : TSimPostKind::Friend;
        QString id = FContent.AddFriendEntry(k, Param(req, "author"), Param(req, "text"), Param(req, "tag"));
        res.set_content(id.toStdString(), kText);
    });
    Get("/_sim/posts", [this](const httplib::Request &, httplib::Response &res) {
        res.set_content(ToStd(QJsonDocument(PostsJson(FContent.Posts())).toJson(QJsonDocument::Compact)),
                        "application/json");
    });
    Post("/_sim/clear", [this](const httplib::Request &, httplib::Response &res) {
        FContent.Clear();
        res.set_content("ok\n", kText);
    });
    Post("/_sim/entry", [this](const httplib::Request &req, httplib::Response &res) {
        TSimEntry e;
        e.Id = Param(req, "id");
        e.AuthorId = Param(req, "author");
        e.Text = Param(req, "text");
        e.ModifiedText = Param(req, "modified");
        e.ToId = Param(req, "toid");
        e.Tag = Param(req, "tag");
        e.Direct = Param(req, "dm") == QLatin1String("1");
        // The text is kept in ModifiedText and written as it stands. The parsed time only orders
        // the entry, and text that cannot be parsed leaves it invalid.
        if (!e.ModifiedText.isEmpty())
            e.Modified = QDateTime::fromString(e.ModifiedText, Qt::ISODate).toLocalTime();
        // has_param tells an absent id, which gets a new one, apart from "id=", which keeps the
        // empty id.
        QString id = FContent.AddEntry(e, req.has_param("id"));
        res.set_content(id.toStdString(), kText);
    });
}

void TSimServer::HandleApi(const httplib::Request &req, httplib::Response &res, TApi api)
{
    // Recorded first, so faulted and refused requests also appear in the log.
    Record(req);
    TSimFault fault = FFaults.For(req.path);
    // These faults answer before the credentials are checked, so they apply even to requests
    // without a valid login.
    switch (fault) {
    case TSimFault::Unauthorized:
        AnswerUnauthorized(res);
        return;
    case TSimFault::ServerError:
        res.status = 500;
        res.set_content("Internal Server Error\n", kText);
        return;
    case TSimFault::Redirect:
        res.set_redirect("/", 302);
        return;
    case TSimFault::Stall:
        Stall();
        // By the time this status is set, Stall has already aborted the connection.
        res.status = 500;
        return;
    default:
        break;
    }
    // The remaining faults only shape the body of an authorized answer.
    if (!Authorized(req)) {
        AnswerUnauthorized(res);
        return;
    }
    QByteArray body = AnswerBody(req, api, fault);
    // NotXml goes out as plain text and ShiftJis declares Shift_JIS. Everything else, the hostile
    // documents included, is labelled UTF-8 XML.
    const char *type = fault == TSimFault::NotXml     ? kText
                       : fault == TSimFault::ShiftJis ? kXmlShiftJis
                                                      : kXmlUtf8;
    Deliver(res, body, type, fault);
}

QByteArray TSimServer::AnswerBody(const httplib::Request &req, TApi api, TSimFault fault)
{
    QString base = BaseUrl();
    // A post is stored before any fault document is chosen, so new.asp keeps the client's text
    // even when the answer is broken. Text that is blank or only whitespace is dropped.
    if (api == TApi::Post) {
        TSimPost post = DecodePostBody(req.body);
        if (!post.Text.trimmed().isEmpty())
            FContent.Post(post);
    }
    // Only show.asp expects the users root; the other APIs get memos.
    bool userDocument = api == TApi::Show;
    switch (fault) {
    case TSimFault::NotXml: return NotXmlBody();
    case TSimFault::EmptyId: return EmptyIdDocument(userDocument, base);
    case TSimFault::BillionLaughs: return BillionLaughsDocument(userDocument);
    case TSimFault::XxeFile: return ExternalFileEntityDocument(userDocument);
    case TSimFault::XxeHttp: return ExternalHttpEntityDocument(userDocument, base);
    default: break;
    }

    bool sjis = fault == TSimFault::ShiftJis;
    TSimEncoding encoding = sjis ? TSimEncoding::ShiftJis : TSimEncoding::Utf8;
    QString me = TSimContent::DemoUserId();
    switch (api) {
    case TApi::Friends:
    case TApi::Messages: {
        int count = Count(req);
        QList<TSimEntry> entries =
            api == TApi::Friends ? FContent.Timeline(count) : FContent.MessagesTo(me, count);
        if (sjis) {
            // Characters that only CP932 holds, on top of the usual content.
            TSimEntry sample;
            sample.Id = QStringLiteral("4999999");
            sample.AuthorId = QStringLiteral("takeshi");
            sample.AuthorName = QStringLiteral("髙橋武");
            sample.Text = ShiftJisSample() + QStringLiteral(" です & <テスト>");
            sample.Modified = QDateTime::currentDateTime();
            // In the message list, the sample is addressed to the demo user.
            sample.ToId = api == TApi::Messages ? me : QString();
            entries.prepend(sample);
            // Example: a count of 20 with 20 entries gives 21 after the prepend, and the last
            // entry is cut to keep 20.
            if (entries.size() > count)
                entries.resize(count);
        }
        return TimelineDocument(entries, base, encoding);
    }
    case TApi::Show: {
        TSimUser user = *FContent.User(me);
        if (sjis)
            user.ProfMsg = ShiftJisSample() + user.ProfMsg;
        return UserDocument({user}, base, encoding);
    }
    case TApi::Post:
        break;
    }
    // Reached only for new.asp.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<result>ok</result>\n";
}

void TSimServer::Deliver(httplib::Response &res, const QByteArray &body, const char *contentType,
                         TSimFault fault)
{
    // Held by a shared pointer because the providers run after Deliver returns and must keep the
    // bytes alive.
    auto shared = std::make_shared<std::string>(body.toStdString());
    switch (fault) {
    case TSimFault::Huge:
        // The given body is not used here. The stream is generated in 66105-byte chunks after the
        // first until the offset reaches 20 MiB, and then the root is closed. Returning false once
        // the server is stopping ends the stream during shutdown.
        res.set_chunked_content_provider(kXmlUtf8, [this](size_t offset, httplib::DataSink &sink) {
            if (FFaults.Stopping())
                return false;
            if (offset >= kHugeSize) {
                const char end[] = "</memos>\n";
                sink.write(end, sizeof end - 1);
                sink.done();
                return true;
            }
            QByteArray chunk = HugeChunk(offset);
            return sink.write(chunk.constData(), size_t(chunk.size()));
        });
        return;
    case TSimFault::Trickle: {
        // Taken before the first byte, so a reset or stop at any point during the answer ends it.
        uint64_t generation = FFaults.Generation();
        res.set_content_provider(shared->size(), contentType,
                                 [this, shared, generation](size_t offset, size_t, httplib::DataSink &sink) {
                                     // The first byte goes out at once and each later byte after a
                                     // 2 s pause, so a 500-byte body takes about 1000 s. A false
                                     // from Sleep ends the answer.
                                     if (offset > 0 && !FFaults.Sleep(kTrickleStep, generation))
                                         return false;
                                     return sink.write(shared->data() + offset, 1);
                                 });
        return;
    }
    case TSimFault::Close:
        res.set_content_provider(shared->size(), contentType,
                                 [shared](size_t offset, size_t, httplib::DataSink &sink) {
                                     if (offset > 0)
                                         return false;  // the rest never comes
                                     // The declared length covers the whole body, but only the
                                     // first half is written. Example: 1000 bytes are declared and
                                     // 500 written; the next call then sees offset 500 and returns
                                     // false, which ends the answer.
                                     return sink.write(shared->data(), shared->size() / 2);
                                 });
        return;
    default:
        res.set_content(*shared, contentType);
    }
}

// Checks every 250 ms for a reset, a stop or the peer closing, and gives up after ten minutes at
// most. In each case the connection is then shut without a byte of answer.
void TSimServer::Stall()
{
    uint64_t generation = FFaults.Generation();
    auto deadline = std::chrono::steady_clock::now() + kStallLimit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (!FFaults.Sleep(250ms, generation))
            break;
        if (tCurrentStream && PeerClosed(tCurrentStream->socket()))
            break;
    }
    // Nothing was sent; the connection ends without an answer.
    if (tCurrentStream)
        tCurrentStream->Abort();
}

void TSimServer::HandleSite(const httplib::Request &req, httplib::Response &res)
{
    // "/?hanako": the query is the user id as it stands.
    std::string target = req.target;
    // The id is the whole text after the first "?", taken undecoded; e.g. "/?hanako" selects
    // hanako. An unknown id gives 404, and no query shows every user's entries.
    size_t q = target.find('?');
    QString id = q == std::string::npos ? QString() : QString::fromStdString(target.substr(q + 1));
    std::optional<TSimUser> user;
    if (!id.isEmpty()) {
        user = FContent.User(id);
        if (!user) {
            res.status = 404;
            res.set_content("Not Found\n", kText);
            return;
        }
    }
    QList<TSimEntry> entries;
    // Keeps at most 20 entries in the order Timeline gives them, filtered to the selected user
    // when there is one.
    for (const TSimEntry &e : FContent.Timeline(-1)) {
        if (!user || e.AuthorId == user->Id)
            entries << e;
        if (entries.size() >= 20)
            break;
    }
    res.set_content(ToStd(SitePage(FContent.Users(), user, entries)), "text/html; charset=utf-8");
}
