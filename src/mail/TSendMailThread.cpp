/*
 * Sends one mail as a job on its own thread, driven from the main thread through m_state: Created,
 * then WaitingForPassword while the keyring is read, then Sending while run() builds an
 * SmtpRequest and hands it to m_session, then Done. Start must come first. finish, reached from
 * the thread's finished signal, a failed password read, a cancel before sending or program close,
 * emits MailDone once and schedules deletion. A failure is reported at most once, guarded by
 * m_reported, whether it came from a cancel or from run's error text.
 */
#include "mail/TSendMailThread.h"

#include "mail/MailError.h"
#include "mail/MailJobFrontEnd.h"
#include "mail/MailMessage.h"
#include "mail/MailSettings.h"
#include "mail/SmtpServerSetting.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>

#include <algorithm>

namespace {

const QString kCancelled = QStringLiteral("Cancelled by user");
const QString kProgramClosing = QStringLiteral("Cancelled: the program was closing.");
// How long programClosing waits for the cancelled thread to end before it stops waiting.
constexpr int kClosingWaitMs = 3000;
// The attachment is read in 256 KiB pieces so a cancel is seen and progress moves between pieces.
constexpr qint64 kReadChunk = 256 * 1024;

} // namespace

TSendMailThread::TSendMailThread() {
    const MailSettings settings = MailSettings::Load();
    Host = settings.SMTPServer;
    SenderName = settings.EMailName;
    SenderAddress = settings.EMailAddr;
    UserName = settings.SMTPUser;
}

TSendMailThread::~TSendMailThread() {
    // The thread must end before its members go, so it is cancelled and joined here.
    if (isRunning()) {
        m_session.Cancel();
        wait();
    }
}

void TSendMailThread::Start() {
    // Only the first call does anything.
    if (m_state != State::Created)
        return;
    SmtpSession::InitializeLibrary();
    connect(this, &QThread::finished, this, &TSendMailThread::finish);
    // At the program's end a job still sending is stopped: the thread must not outlive the
    // program's objects, and whoever waits for the mail learns why it did not go.
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &TSendMailThread::programClosing);
    MailJobFrontEnd* frontEnd = MailJobFrontEnd::Current();
    if (ShowProgress && frontEnd)
        frontEnd->ShowProgressWindow(*this);

    // The keyring is skipped when no login is wanted, a password was given, or there is no front
    // end to ask.
    if (UserName.isEmpty() || !Password.isEmpty() || !frontEnd) {
        startSending();
        return;
    }
    m_state = State::WaitingForPassword;
    setStatus(QStringLiteral("Reading the password from the keyring..."));
    frontEnd->ReadPassword(Host, UserName, this,
                           [this](bool found, const QString& password, const QString& error) {
                               // A cancel that came first has already finished the job, so a late
                               // answer is dropped.
                               if (m_state != State::WaitingForPassword)
                                   return;
                               if (!found) {
                                   m_error = error;
                                   setStatus(QStringLiteral("Error: ") + error);
                                   finish();
                                   return;
                               }
                               Password = password;
                               startSending();
                           });
}

void TSendMailThread::startSending() {
    m_state = State::Sending;
    start(QThread::LowPriority);
}

void TSendMailThread::Cancel() {
    cancelWith(kCancelled);
}

void TSendMailThread::cancelWith(const QString& reason) {
    // Too late once the thread has ended: its outcome is on its way.
    if (m_state == State::Done || m_reported || (m_state == State::Sending && isFinished()))
        return;
    // A mail the server has taken is out: the job only stops waiting for the goodbye.
    if (m_session.MessageAccepted()) {
        m_session.Cancel();
        return;
    }
    m_cancelReason = reason;
    m_session.Cancel();
    // Reported now; finish later skips the report because m_reported is set.
    reportFailure(reason);
    // Before Sending there is no thread whose finished signal could end the job, so it ends here.
    if (m_state != State::Sending) {
        m_error = reason;
        finish();
    }
}

void TSendMailThread::programClosing() {
    // The event loop is over: an outcome still queued would never arrive, so it is taken now.
    if (m_state == State::Sending && isFinished()) {
        finish();
        return;
    }
    cancelWith(kProgramClosing);
    // If the thread ends within the wait, finish runs now, since its queued finished signal would
    // never be delivered.
    if (m_state == State::Sending && wait(kClosingWaitMs))
        finish();
}

void TSendMailThread::setStatus(const QString& status) {
    m_status = status;
    emit StatusChanged(m_status, m_minimum, m_maximum, m_position);
}

void TSendMailThread::setProgress(int minimum, int maximum, int position) {
    m_minimum = minimum;
    m_maximum = maximum;
    m_position = position;
    emit StatusChanged(m_status, m_minimum, m_maximum, m_position);
}

void TSendMailThread::run() {
    // Clears what a previous run could have left.
    m_minimum = m_maximum = m_position = 0;
    m_error.clear();
    setStatus(QStringLiteral("Connecting..."));
    try {
        sendMail();
    } catch (const MailError& error) {
        m_error = error.text();
    } catch (const std::exception& error) {
        m_error = QString::fromLocal8Bit(error.what());
    }
    // The password is overwritten, then emptied, as soon as the exchange is over.
    Password.fill(u'\0');
    Password.clear();
    // Whatever the cut connection made libcurl say, the job was cancelled (the text was set
    // before the session was told, so it is there to read).
    if (!m_error.isEmpty() && m_session.Cancelled() && !m_cancelReason.isEmpty())
        m_error = m_cancelReason;
    // Success is an empty error text, as Send returns it.
    if (m_error.isEmpty())
        m_sent = true;
    else
        setStatus(QStringLiteral("Error: ") + m_error);
}

void TSendMailThread::sendMail() {
    SmtpRequest request;
    request.Server = ParseServerSetting(Host);
    request.Envelope =
        BuildMailEnvelope(SenderName, SenderAddress, SendTo, Subject, QDateTime::currentDateTime());
    request.Body = MailBodyText(Body);
    request.UserName = UserName;
    request.Password = Password;
    request.CAFile = CAFile;
    if (!Attachment.isEmpty())
        readAttachment(request);

    SmtpSession::Events events;
    events.Connected = [this] { setStatus(QStringLiteral("Connected")); };
    events.BeforeSend = [this] {
        // m_status is set directly so a single StatusChanged carries both the new text and the
        // 0..100 range.
        m_status = QStringLiteral("Sending e-mail");
        setProgress(0, 100, 0);
    };
    // Only the position changes; the range set by BeforeSend stays.
    events.SendProgress = [this](int percent) { setProgress(m_minimum, m_maximum, percent); };
    events.AfterSend = [this](const QString& reply) {
        m_maximum = 100;
        setStatus(QStringLiteral("Finished (%1)").arg(reply));
    };
    events.Closing = [this] { setStatus(QStringLiteral("Closing")); };
    m_error = m_session.Send(request, events);
}

void TSendMailThread::readAttachment(SmtpRequest& request) {
    QFile file(Attachment);
    const QFileInfo info(Attachment);
    // A folder or unopenable file throws MailError, which run turns into the job's error text.
    if (info.isDir() || !file.open(QIODevice::ReadOnly))
        throw MailError(QStringLiteral("The attachment \"%1\" cannot be read: %2")
                            .arg(Attachment, info.isDir() ? QStringLiteral("it is a folder")
                                                          : file.errorString()));
    const qint64 size = file.size();
    request.AttachmentName = OneLine(info.fileName());
    m_status = QStringLiteral("Encoding %1 (%2 bytes)").arg(request.AttachmentName).arg(size);
    setProgress(0, 100, 0);
    request.Attachment.reserve(size);
    while (!file.atEnd()) {
        if (m_session.Cancelled())
            throw MailError(kCancelled);
        const QByteArray chunk = file.read(kReadChunk);
        // An empty read with an error is a failure; an empty read without one ends the loop.
        if (chunk.isEmpty() && file.error() != QFileDevice::NoError)
            throw MailError(QStringLiteral("The attachment \"%1\" cannot be read: %2")
                                .arg(Attachment, file.errorString()));
        if (chunk.isEmpty())
            break;
        request.Attachment += chunk;
        // size > 0 avoids dividing by zero for an empty file. Example: size 1,000,000, first chunk
        // 262,144 bytes gives 26 percent; std::min caps it at 100 should the file grow while being
        // read.
        if (size > 0)
            setProgress(0, 100, int(std::min<qint64>(100, request.Attachment.size() * 100 / size)));
    }
    request.AttachmentType = QMimeDatabase().mimeTypeForFile(info).name();
    m_maximum = 100;
    setStatus(QStringLiteral("Encoding finished"));
}

void TSendMailThread::reportFailure(const QString& error) {
    if (m_reported)
        return;
    m_reported = true;
    // Whatever goes wrong in the report stays there: the job still ends as it should.
    try {
        if (OnFailure)
            OnFailure(error);
        else if (MailJobFrontEnd* frontEnd = MailJobFrontEnd::Current())
            frontEnd->ShowFailure(QStringLiteral("There was an error sending e-mail:\n") + error);
        else
            qWarning("There was an error sending e-mail: %s", qPrintable(error));
    } catch (...) {
    }
}

void TSendMailThread::finish() {
    if (m_state == State::Done)
        return;
    m_state = State::Done;
    // A cancel already reported is not reported again, as reportFailure checks m_reported.
    if (!m_sent && !m_error.isEmpty())
        reportFailure(m_error);
    emit MailDone(m_sent, m_sent ? QString() : m_error);
    // The job frees itself once control returns to the event loop; nothing may use it afterwards.
    deleteLater();
}
