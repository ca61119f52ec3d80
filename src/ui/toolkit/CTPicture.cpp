/*
 * Loads a picture as frames and composes them into an off-screen image that paintEvent copies to
 * the control. LoadData chooses the GIF path by the file's signature. There, WalkGifBlocks splits
 * the file into blocks, and each frame is rebuilt as a one-frame GIF, decoded by Qt and cropped to
 * its rectangle; anything else, or a GIF with a single frame, is decoded whole as a still. Draw
 * either paints the still once or starts a thread looping ShowFrame, a wait, DisposeFrame and
 * StartOver. Stop sets a manual-reset event under m_eventLock and joins that thread, and
 * m_offscreenLock serialises every writer with paintEvent.
 */
#include "ui/toolkit/CTPicture.h"

#include <QFile>
#include <QPainter>
#include <chrono>
#include <span>

#include "ui/toolkit/GifBlockWalk.h"

namespace lumicord {
namespace {

// The span points into the array's buffer, so it is valid only while `data` lives unchanged.
std::span<const std::uint8_t> Bytes(const QByteArray& data) {
    return {reinterpret_cast<const std::uint8_t*>(data.constData()), std::size_t(data.size())};
}

// Zero or negative sides fail, as does a side over 8192 or an area over 4096 x 4096; 8192 x 2048
// passes (16 777 216 pixels, exactly the limit), while 8192 x 2049 fails.
bool SizeAllowed(QSize size) {
    return size.width() > 0 && size.height() > 0 && size.width() <= kMaxPictureSide &&
           size.height() <= kMaxPictureSide &&
           qint64(size.width()) * size.height() <= kMaxPicturePixels;
}

} // namespace

CTPicture::CTPicture(QWidget* parent) : QWidget(parent) {
    connect(this, &CTPicture::frameReady, this, qOverload<>(&QWidget::update),
            Qt::QueuedConnection);
}

CTPicture::~CTPicture() {
    Unload();
}

bool CTPicture::Load(const QString& path) {
    // Unloading first means a file that cannot be opened leaves the control empty instead of
    // showing the old picture.
    Unload();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return LoadData(file.readAll());
}

bool CTPicture::LoadData(const QByteArray& file) {
    Unload();
    const bool prepared = HasGifSignature(Bytes(file)) ? PrepareGif(file) : PrepareStill(file);
    if (!prepared) {
        // Unloading again drops any frames a failed GIF preparation had already pushed.
        Unload();
        return false;
    }
    FinishPreparing();
    return true;
}

bool CTPicture::PrepareStill(const QByteArray& file) {
    QImage image = QImage::fromData(file);
    if (image.isNull() || !SizeAllowed(image.size()))
        return false;
    m_still = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // PrepareGif overrides this size with the logical screen's size when it calls this for a
    // single-frame GIF.
    m_pictureSize = image.size();
    return true;
}

bool CTPicture::PrepareGif(const QByteArray& file) {
    const auto bytes = Bytes(file);
    const auto layout = WalkGifBlocks(bytes, kMaxGifFrames);
    if (!layout || layout->frames.empty())
        return false;
    const QSize screen(layout->width, layout->height);
    if (!SizeAllowed(screen))
        return false;
    // A single-frame GIF is decoded as a still and leaves m_frames empty, yet it is flagged as a
    // GIF and sized to its logical screen.
    if (layout->frames.size() == 1) {
        if (!PrepareStill(file))
            return false;
        m_gif = true;
        m_pictureSize = screen;
        return true;
    }
    const QRect screenRect(QPoint(0, 0), screen);
    qint64 work = 0;
    for (const GifFrameBlock& block : layout->frames) {
        // Only the part on the logical screen is ever seen; a zero-size frame shows nothing.
        const QRect rect =
            QRect(block.left, block.top, block.width, block.height).intersected(screenRect);
        if (rect.isEmpty())
            continue;
        // The decoder paints every frame onto a whole screen.
        work += qint64(screen.width()) * screen.height();
        // On a 1000 x 1000 screen each drawn frame adds 1 000 000, so 268 frames are decoded and
        // the 269th passes the 268 435 456 budget and ends the loop; frames with an empty
        // rectangle do not count.
        if (work > kMaxDecodePixels)
            break;
        const std::vector<std::uint8_t> one = BuildOneFrameGif(bytes, *layout, block);
        QImage decoded = QImage::fromData(one.data(), int(one.size()), "GIF");
        // Frames that fail to decode are skipped, so m_frames can hold fewer frames than the file.
        if (decoded.isNull())
            continue;
        // The decoder may hand back the whole logical screen with the frame in place.
        if (decoded.size() != rect.size())
            decoded = decoded.copy(rect);
        m_frames.push_back({decoded.convertToFormat(QImage::Format_ARGB32_Premultiplied), rect,
                            block.delay, block.disposal});
    }
    if (m_frames.empty())
        return false;
    m_gif = true;
    m_pictureSize = screen;
    return true;
}

void CTPicture::FinishPreparing() {
    resize(m_pictureSize);
    // m_background is the colour used to clear disposed frames and to restart, while the
    // off-screen picture starts in the window colour.
    m_background = palette().color(QPalette::Button);
    {
        const std::lock_guard lock(m_offscreenLock);
        m_offscreen = QImage(m_pictureSize, QImage::Format_ARGB32_Premultiplied);
        m_offscreen.fill(palette().color(QPalette::Window));
    }
    m_ready = true;
}

bool CTPicture::Draw() {
    if (!m_ready)
        return false;
    if (m_frames.size() > 1) {
        // A thread is started only when none exists, so a repeated Draw during an animation does
        // nothing more.
        if (!m_running && !m_thread.joinable()) {
            m_running = true;
            m_framesShown = 0;
            m_thread = std::thread([this] { Animate(); });
        }
        return true;
    }
    if (m_frames.size() == 1) {
        ShowFrame(0); // the only frame of an animation that decoded
    } else {
        const std::lock_guard lock(m_offscreenLock);
        QPainter painter(&m_offscreen);
        painter.drawImage(QRect(QPoint(0, 0), m_pictureSize), m_still);
    }
    update();
    return true;
}

void CTPicture::Stop() {
    // m_stop ends the loop between steps, and the event wakes a thread that is waiting out a
    // frame's delay.
    m_stop = true;
    {
        const std::lock_guard lock(m_eventLock);
        m_stopEvent = true;
    }
    m_eventChanged.notify_all();
    if (m_thread.joinable()) {
        std::unique_lock lock(m_eventLock);
        m_eventChanged.wait_for(lock, std::chrono::milliseconds(kStopWaitMs),
                                [this] { return !m_running; });
        lock.unlock();
        // The thread only waits on the stop event and draws into memory, so it has ended or
        // is about to; it is joined, never left running over a control that goes away.
        m_thread.join();
    }
    const std::lock_guard lock(m_eventLock);
    // The event is reset so that a thread started by a later Draw waits its full delays again.
    m_stopEvent = false;
    m_stop = false;
}

void CTPicture::Unload() {
    Stop();
    m_frames.clear();
    m_still = QImage();
    {
        const std::lock_guard lock(m_offscreenLock);
        m_offscreen = QImage();
        m_saveArea = QImage();
    }
    m_pictureSize = QSize();
    // m_currentFrame is reset here and not in Draw, so Stop followed by Draw resumes at the frame
    // where the animation stopped.
    m_currentFrame = 0;
    m_gif = false;
    m_ready = false;
    m_background = Qt::white;
}

QImage CTPicture::Snapshot() const {
    const std::lock_guard lock(m_offscreenLock);
    return m_offscreen.copy();
}

void CTPicture::ShowFrame(std::size_t index) {
    if (index >= m_frames.size())
        return;
    const CTPictureFrame& frame = m_frames[index];
    const std::lock_guard lock(m_offscreenLock);
    QPainter painter(&m_offscreen);
    // With disposal 2 the frame's rectangle is cleared to m_background before the frame is drawn.
    if (frame.disposal == 2)
        painter.fillRect(frame.rect, m_background);
    if (!m_saveArea.isNull() && frame.disposal == 3) // back from a Stop in the middle
        painter.drawImage(m_savePosition, m_saveArea);
    if (frame.picture.isNull())
        return;
    if (frame.disposal == 3) {
        // With disposal 3 the content under the frame is kept, so DisposeFrame can put it back
        // once the frame's time is over.
        m_saveArea = m_offscreen.copy(frame.rect);
        m_savePosition = frame.rect.topLeft();
    }
    painter.drawImage(frame.rect, frame.picture);
}

void CTPicture::DisposeFrame(std::size_t index) {
    if (index >= m_frames.size())
        return;
    const CTPictureFrame& frame = m_frames[index];
    const std::lock_guard lock(m_offscreenLock);
    QPainter painter(&m_offscreen);
    // Source mode makes a transparent background really erase the frame instead of blending over
    // it.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (frame.disposal == 2)
        painter.fillRect(frame.rect, m_background);
    else if (frame.disposal == 3 && !m_saveArea.isNull())
        painter.drawImage(m_savePosition, m_saveArea);
}

void CTPicture::StartOver() {
    const std::lock_guard lock(m_offscreenLock);
    // After the last frame the whole picture is reset, so the first frame is composed on a clean
    // screen.
    m_offscreen.fill(m_background);
}

void CTPicture::Animate() {
    std::size_t index = m_currentFrame;
    while (!m_stop) {
        ShowFrame(index);
        ++m_framesShown;
        RequestRepaint();
        // WaitForStop is true only once the stop event is set; the loop then ends without
        // disposing, and the current frame stays on screen.
        if (m_stop || WaitForStop(FrameWaitMs(m_frames[index].delay)))
            break;
        DisposeFrame(index);
        if (++index >= m_frames.size()) {
            index = 0;
            StartOver();
        }
        m_currentFrame = index;
    }
    {
        const std::lock_guard lock(m_eventLock);
        // m_running is cleared under m_eventLock and then notified, so the wait in Stop sees the
        // change.
        m_running = false;
    }
    m_eventChanged.notify_all();
}

bool CTPicture::WaitForStop(int ms) {
    std::unique_lock lock(m_eventLock);
    return m_eventChanged.wait_for(lock, std::chrono::milliseconds(ms),
                                   [this] { return m_stopEvent; });
}

void CTPicture::RequestRepaint() {
    // Queued to the control's thread; pending calls go with the control when it is destroyed,
    // and the thread has been joined by then.
    emit frameReady();
}

void CTPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const std::lock_guard lock(m_offscreenLock);
    // Holding the lock means a paint never copies a half-composed frame.
    if (!m_offscreen.isNull())
        painter.drawImage(QPoint(0, 0), m_offscreen);
}

} // namespace lumicord
