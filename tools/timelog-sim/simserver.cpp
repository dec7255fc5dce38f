/*
 * Runs a local HTTP server on httplib that imitates the timelog API for client tests. It answers
 * the four API paths from SimContent, serves generated icons and a small site page, and offers
 * /_sim/ control routes that seed content, set fault switches and read back recorded requests.
 * Each connection is read through a SimRecordingStream whose pointer is parked in a thread-local,
 * so handlers can log raw heads and abort stalled answers. An API request passes handleApi, which
 * records it, looks up the fault for its path, checks Basic credentials, builds the body in
 * answerBody and sends it through deliver as the fault asks.
 */
#include "simserver.h"

#include "simicons.h"
#include "simsite.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// The connection the current thread is answering; handlers run on it.
thread_local SimRecordingStream *tCurrentStream = nullptr;

constexpr const char *kXmlUtf8 = "text/xml; charset=utf-8";
constexpr const char *kXmlShiftJis = "text/xml; charset=Shift_JIS";
constexpr const char *kText = "text/plain; charset=utf-8";
constexpr size_t kHugeSize = 20u * 1024 * 1024;
constexpr auto kStallLimit = 10min;
constexpr auto kTrickleStep = 2s;

QString Param(const httplib::Request &req, const char *name)
{
    return QString::fromStdString(req.get_param_value(name));
}

std::string toStd(const QByteArray &bytes)
{
    return bytes.toStdString();
}

// "%41" to "A", "+" to a blank; a "%" not followed by two hex digits stays.
QByteArray percentDecode(const QByteArray &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && isxdigit(uchar(text[i + 1])) &&
                   isxdigit(uchar(text[i + 2]))) {
            // Two hex digits become one byte and i skips them, so "a%41b" gives "aAb".
            out += char(QByteArray(text.constData() + i + 1, 2).toInt(nullptr, 16));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

SimPost decodePostBody(const std::string &body)
{
    SimPost post;
    // Fields without '=' are skipped, names are not decoded, and a repeated name overwrites the
    // earlier value; "text=hi+there%21&remsgid=7" gives text "hi there!" and remsgId "7".
    for (const QByteArray &field : QByteArray::fromStdString(body).split('&')) {
        int eq = field.indexOf('=');
        if (eq < 0)
            continue;
        QByteArray name = field.left(eq);
        QString value = QString::fromUtf8(percentDecode(field.mid(eq + 1)));
        if (name == "text")
            post.text = value;
        else if (name == "remsgid")
            post.remsgId = value;
    }
    return post;
}

bool authorized(const httplib::Request &req)
{
    QByteArray header = QByteArray::fromStdString(req.get_header_value("Authorization"));
    // The scheme is matched case-insensitively; what follows the six characters of "basic " is
    // trimmed and must be strict base64, or the request is refused.
    if (!header.toLower().startsWith("basic "))
        return false;
    auto decoded = QByteArray::fromBase64Encoding(header.mid(6).trimmed(),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return false;
    const QByteArray &pair = *decoded;
    // Splitting at the first colon lets the password itself hold colons.
    int colon = pair.indexOf(':');
    if (colon < 0)
        return false;
    return SimContent::checkPassword(pair.left(colon), pair.mid(colon + 1));
}

void answerUnauthorized(httplib::Response &res)
{
    res.status = 401;
    res.set_header("WWW-Authenticate", "Basic realm=\"Timelog\"");
    res.set_content("Authorization Required\n", kText);
}

int count(const httplib::Request &req)
{
    bool ok = false;
    int n = Param(req, "cnt").toInt(&ok);
    // A missing, non-numeric, zero or negative count gives 20, and larger ones are capped, so
    // cnt=500 asks for 200.
    if (!ok || n <= 0)
        return 20;
    return std::min(n, 200);
}

// Whether the peer has gone (so a stalled answer can give up its thread).
bool peerClosed(int sock)
{
    pollfd p{sock, POLLIN, 0};
    // A zero timeout makes this a check, not a wait.
    if (::poll(&p, 1, 0) <= 0)
        return false;
    char c;
    // Peeking leaves pending bytes unread; a zero-length peek means the peer shut its side, while
    // data still waiting does not count as closed.
    return ::recv(sock, &c, 1, MSG_PEEK | MSG_DONTWAIT) == 0 || (p.revents & (POLLHUP | POLLERR));
}

QByteArray hugeChunk(size_t offset)
{
    static const QByteArray entry =
        "<entry><id>1</id><memo>" + QByteArray(900, 'x') +
        "</memo><modified>2007-06-01T09:30:00+09:00</modified><author><id>hanako</id></author></entry>\n";
    // The first call, at offset 0, sends only the prolog and the root's opening tag; every later
    // call sends a run of one repeated entry.
    if (offset == 0)
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<memos>\n";
    QByteArray chunk;
    // Entries are added whole, so a chunk ends just past 64 KiB rather than exactly on it.
    while (chunk.size() < 64 * 1024)
        chunk += entry;
    return chunk;
}

QJsonArray postsJson(const QList<SimPost> &posts)
{
    QJsonArray all;
    for (const SimPost &p : posts)
        all.append(QJsonObject{{QStringLiteral("text"), p.text}, {QStringLiteral("remsgid"), p.remsgId}});
    return all;
}

} // namespace

SimServer::SimServer(quint32 seed) : m_content(seed)
{
    // A stalled or trickling answer holds its thread; many may be open at once.
    new_task_queue = [] { return new httplib::ThreadPool(64); };
    // Request bodies over 8 MiB are refused by the library.
    set_payload_max_length(8 * 1024 * 1024);
    // The library's default also sets SO_REUSEPORT, which would let a second
    // service share a port that is already taken.
    set_socket_options([](socket_t sock) {
        int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    // Control routes go first: httplib tries handlers in registration order, and the catch-all
    // patterns added at the end of addRoutes would otherwise answer /_sim/ paths.
    addControlRoutes();
    addRoutes();
}

SimServer::~SimServer() = default;

int SimServer::bind(int port)
{
    // Port 0 takes any free port on the loopback address; a failed bind to a given port leaves
    // m_port at -1.
    if (port == 0)
        m_port = bind_to_any_port("127.0.0.1");
    else
        m_port = bind_to_port("127.0.0.1", port) ? port : -1;
    return m_port;
}

QString SimServer::baseUrl() const
{
    // Meaningful only after bind has set m_port.
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

bool SimServer::run()
{
    return listen_after_bind();
}

void SimServer::Shutdown()
{
    // The fault switches stop first so stalled and trickling answers wake and give up their
    // threads before the listener stops.
    m_faults.stop();
    stop();
}

bool SimServer::process_and_close_socket(socket_t sock)
{
    // Takes over the library's per-connection handling so every byte read is kept; each read or
    // write waits at most 5 seconds for the socket.
    SimRecordingStream stream(sock, 5000, 5000);
    // Set for the whole of request processing so record and stall, which run inside handlers on
    // this thread, can reach the connection; cleared before the stream goes out of scope.
    tCurrentStream = &stream;
    bool closed = false;
    bool ok = process_request(stream, true, closed, nullptr);
    tCurrentStream = nullptr;
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return ok;
}

void SimServer::record(const httplib::Request &req)
{
    // Line and headers come from the raw bytes, keeping order and spelling, while the body comes
    // from the parsed request; without a current stream the line and headers stay empty.
    SimRequest request = parseRequestHead(tCurrentStream ? tCurrentStream->raw() : std::string());
    request.body = QByteArray::fromStdString(req.body);
    m_log.add(std::move(request));
}

void SimServer::addRoutes()
{
    Get("/friends_msg.asp", [this](const httplib::Request &req, httplib::Response &res) {
        handleApi(req, res, Api::friends);
    });
    Get("/direct_msg.asp", [this](const httplib::Request &req, httplib::Response &res) {
        handleApi(req, res, Api::messages);
    });
    Get("/show.asp", [this](const httplib::Request &req, httplib::Response &res) {
        handleApi(req, res, Api::Show);
    });
    Post("/new.asp", [this](const httplib::Request &req, httplib::Response &res) {
        handleApi(req, res, Api::Post);
    });
    Get("/", [this](const httplib::Request &req, httplib::Response &res) { handleSite(req, res); });
    // The id is limited to letters, digits, '_', '.' and '-'; the drawing depends only on it, so
    // any such id gets an icon.
    Get(R"(/icons/([A-Za-z0-9_.\-]+)\.png)", [](const httplib::Request &req, httplib::Response &res) {
        QByteArray png = iconPng(QString::fromStdString(req.matches[1].str()));
        res.set_content(toStd(png), "image/png");
    });

    // Anything else the client asks for is recorded too, and not found.
    auto unknown = [this](const httplib::Request &req, httplib::Response &res) {
        // Stray client requests are logged so tests can see them; control paths are not.
        if (req.path.rfind("/_sim/", 0) != 0)
            record(req);
        res.status = 404;
        res.set_content("Not Found\n", kText);
    };
    // These patterns are registered last so every specific route above matches first.
    Get(".*", unknown);
    Post(".*", unknown);
    Put(".*", unknown);
    Delete(".*", unknown);
}

void SimServer::addControlRoutes()
{
    Get("/_sim/requests", [this](const httplib::Request &, httplib::Response &res) {
        res.set_content(toStd(m_log.toJson()), "application/json");
    });
    Post("/_sim/reset", [this](const httplib::Request &, httplib::Response &res) {
        // The log, the client's posts, the canary count and every fault switch are cleared;
        // resetting the switches also wakes every stalled or trickling answer.
        m_log.clear();
        m_content.clearPosts();
        m_canaryHits = 0;
        m_faults.reset();
        res.set_content("ok\n", kText);
    });
    Post("/_sim/fault", [this](const httplib::Request &req, httplib::Response &res) {
        // An empty or missing path parameter sets the switch for every API path; an unknown mode
        // gives 400 and changes nothing.
        std::optional<SimFault> fault = parseFault(req.get_param_value("mode"));
        if (!fault) {
            res.status = 400;
            res.set_content("unknown mode\n", kText);
            return;
        }
        m_faults.set(*fault, req.get_param_value("path"));
        res.set_content("ok\n", kText);
    });
    Get("/_sim/canary", [this](const httplib::Request &, httplib::Response &res) {
        // Counts fetches of the canary address that the XxeHttp documents name, so a test can see
        // whether the client followed the external entity or DTD.
        ++m_canaryHits;
        res.set_content("<!-- canary -->\n", "application/xml-dtd");
    });
    Get("/_sim/canary-count", [this](const httplib::Request &, httplib::Response &res) {
        res.set_content(std::to_string(m_canaryHits.load()), kText);
    });
    Post("/_sim/post", [this](const httplib::Request &req, httplib::Response &res) {
        QString kind = Param(req, "kind");
        // Any kind other than "reply" or "dm", including none, makes a friend entry.
        SimPostKind k = kind == QLatin1String("reply") ? SimPostKind::reply
                         : kind == QLatin1String("dm")  ? SimPostKind::direct
                                                         : SimPostKind::Friend;
        QString id = m_content.addFriendEntry(k, Param(req, "author"), Param(req, "text"), Param(req, "tag"));
        res.set_content(id.toStdString(), kText);
    });
    Get("/_sim/posts", [this](const httplib::Request &, httplib::Response &res) {
        res.set_content(toStd(QJsonDocument(postsJson(m_content.posts())).toJson(QJsonDocument::Compact)),
                        "application/json");
    });
    Post("/_sim/clear", [this](const httplib::Request &, httplib::Response &res) {
        m_content.clear();
        res.set_content("ok\n", kText);
    });
    Post("/_sim/entry", [this](const httplib::Request &req, httplib::Response &res) {
        SimEntry e;
        e.id = Param(req, "id");
        e.authorId = Param(req, "author");
        e.text = Param(req, "text");
        e.modifiedText = Param(req, "modified");
        e.toId = Param(req, "toid");
        e.tag = Param(req, "tag");
        e.direct = Param(req, "dm") == QLatin1String("1");
        // The modified text is kept for the document and, when given, also parsed as ISO 8601 and
        // moved to local time for sorting; text that does not parse gives an invalid date.
        if (!e.modifiedText.isEmpty())
            e.modified = QDateTime::fromString(e.modifiedText, Qt::ISODate).toLocalTime();
        // Whether an id parameter was sent at all, even empty, is passed apart from its value.
        QString id = m_content.addEntry(e, req.has_param("id"));
        res.set_content(id.toStdString(), kText);
    });
}

void SimServer::handleApi(const httplib::Request &req, httplib::Response &res, Api api)
{
    // Recording comes first, so fault answers and refused requests are logged too.
    record(req);
    // Per-path switches match the exact request path, without the query.
    SimFault fault = m_faults.forValue(req.path);
    switch (fault) {
    // These four faults answer before the credentials are checked, so they show even for a client
    // that sends none.
    case SimFault::Unauthorized:
        answerUnauthorized(res);
        return;
    case SimFault::ServerError:
        res.status = 500;
        res.set_content("Internal Server Error\n", kText);
        return;
    case SimFault::Redirect:
        res.set_redirect("/", 302);
        return;
    case SimFault::stall:
        stall();
        res.status = 500;
        return;
    default:
        break;
    }
    // Every other fault, and no fault, needs valid Basic credentials first.
    if (!authorized(req)) {
        answerUnauthorized(res);
        return;
    }
    QByteArray body = answerBody(req, api, fault);
    // NotXml is labelled plain text and ShiftJis carries that charset; every other body is
    // labelled UTF-8 XML.
    const char *type = fault == SimFault::NotXml     ? kText
                       : fault == SimFault::ShiftJis ? kXmlShiftJis
                                                      : kXmlUtf8;
    deliver(res, body, type, fault);
}

QByteArray SimServer::answerBody(const httplib::Request &req, Api api, SimFault fault)
{
    QString base = baseUrl();
    if (api == Api::Post) {
        // A post is stored even when a fault then replaces the answer body; text that is empty or
        // only blanks is dropped.
        SimPost post = decodePostBody(req.body);
        if (!post.text.trimmed().isEmpty())
            m_content.Post(post);
    }
    // Show expects the user document's root, the other paths the timeline's.
    bool forUser = api == Api::Show;
    switch (fault) {
    case SimFault::NotXml: return notXmlBody();
    case SimFault::EmptyId: return emptyIdDocument(forUser, base);
    case SimFault::BillionLaughs: return billionLaughsDocument(forUser);
    case SimFault::XxeFile: return externalFileEntityDocument(forUser);
    case SimFault::XxeHttp: return externalHttpEntityDocument(forUser, base);
    default: break;
    }

    bool sjis = fault == SimFault::ShiftJis;
    SimEncoding encoding = sjis ? SimEncoding::ShiftJis : SimEncoding::Utf8;
    QString me = SimContent::demoUserId();
    switch (api) {
    case Api::friends:
    case Api::messages: {
        int count = ::count(req);
        QList<SimEntry> entries =
            api == Api::friends ? m_content.timeline(count) : m_content.messagesTo(me, count);
        // The sample is prepended and the list cut back to count, so with cnt=20 the answer still
        // holds 20 entries, the sample first.
        if (sjis) {
            // Characters that only CP932 holds, on top of the usual content.
            SimEntry sample;
            sample.id = QStringLiteral("4999999");
            sample.authorId = QStringLiteral("takeshi");
            sample.authorName = QStringLiteral("髙橋武");
            sample.text = shiftJisSample() + QStringLiteral(" です & <テスト>");
            sample.modified = QDateTime::currentDateTime();
            sample.toId = api == Api::messages ? me : QString();
            entries.prepend(sample);
            if (entries.size() > count)
                entries.resize(count);
        }
        return timelineDocument(entries, base, encoding);
    }
    case Api::Show: {
        SimUser user = *m_content.user(me);
        if (sjis)
            user.profMsg = shiftJisSample() + user.profMsg;
        return userDocument({user}, base, encoding);
    }
    case Api::Post:
        break;
    }
    // Reached only for Post: a fixed ok document, whatever was stored.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<result>ok</result>\n";
}

void SimServer::deliver(httplib::Response &res, const QByteArray &body, const char *contentType,
                         SimFault fault)
{
    // The body sits behind a shared pointer so it outlives this call: the content providers run
    // after the handler returns, while the library writes the answer.
    auto shared = std::make_shared<std::string>(body.toStdString());
    switch (fault) {
    case SimFault::Huge:
        // Huge ignores the built body and type and streams its own chunks, about 320 of 64 KiB
        // before the offset passes 20 MiB; once the server is stopping it cuts the answer off.
        res.set_chunked_content_provider(kXmlUtf8, [this](size_t offset, httplib::DataSink &sink) {
            if (m_faults.stopping())
                return false;
            if (offset >= kHugeSize) {
                const char end[] = "</memos>\n";
                sink.write(end, sizeof end - 1);
                sink.done();
                return true;
            }
            QByteArray chunk = hugeChunk(offset);
            return sink.write(chunk.constData(), size_t(chunk.size()));
        });
        return;
    case SimFault::Trickle: {
        uint64_t generation = m_faults.generation();
        res.set_content_provider(shared->size(), contentType,
                                 [this, shared, generation](size_t offset, size_t, httplib::DataSink &sink) {
                                     // The first byte goes at once and each later one after a
                                     // 2-second wait, so a 1000-byte body takes over half an hour;
                                     // a reset or stop since the answer began ends it early.
                                     if (offset > 0 && !m_faults.sleep(kTrickleStep, generation))
                                         return false;
                                     return sink.write(shared->data() + offset, 1);
                                 });
        return;
    }
    case SimFault::Close:
        res.set_content_provider(shared->size(), contentType,
                                 [shared](size_t offset, size_t, httplib::DataSink &sink) {
                                     if (offset > 0)
                                         return false;  // the rest never comes
                                     // Half the body is written, rounded down (50 of 101 bytes),
                                     // and the next call returns false so the answer is cut off
                                     // there.
                                     return sink.write(shared->data(), shared->size() / 2);
                                 });
        return;
    default:
        res.set_content(*shared, contentType);
    }
}

void SimServer::stall()
{
    // Sleeps in 250 ms slices for at most 10 minutes, so a reset, stop or closed peer is noticed
    // within a quarter second.
    uint64_t generation = m_faults.generation();
    auto deadline = std::chrono::steady_clock::now() + kStallLimit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (!m_faults.sleep(250ms, generation))
            break;
        if (tCurrentStream && peerClosed(tCurrentStream->socket()))
            break;
    }
    // Nothing was sent; the connection ends without an answer.
    if (tCurrentStream)
        tCurrentStream->abort();
}

void SimServer::handleSite(const httplib::Request &req, httplib::Response &res)
{
    // "/?hanako": the query is the user id as it stands.
    std::string target = req.target;
    size_t q = target.find('?');
    // The query is taken raw, not percent-decoded; no query or an empty one shows every user's
    // entries.
    QString id = q == std::string::npos ? QString() : QString::fromStdString(target.substr(q + 1));
    std::optional<SimUser> user;
    if (!id.isEmpty()) {
        user = m_content.user(id);
        if (!user) {
            res.status = 404;
            res.set_content("Not Found\n", kText);
            return;
        }
    }
    QList<SimEntry> entries;
    // Takes up to 20 entries, only the named user's when one was given.
    for (const SimEntry &e : m_content.timeline(-1)) {
        if (!user || e.authorId == user->id)
            entries << e;
        if (entries.size() >= 20)
            break;
    }
    res.set_content(toStd(sitePage(m_content.users(), user, entries)), "text/html; charset=utf-8");
}
