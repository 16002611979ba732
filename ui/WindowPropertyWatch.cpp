/*
 * Filters the whole application's native events from construction to destruction, turns X11
 * property changes of one window into a queued signal, and lets every event pass on to Qt.
 */
#include "WindowPropertyWatch.h"

#include <QCoreApplication>

#if __has_include(<xcb/xproto.h>)
#include <xcb/xproto.h>
#define HAVE_XCB_EVENTS 1
#endif

WindowPropertyWatch::WindowPropertyWatch(QWidget* window)
    : QObject(window)
    , window_(window)
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

WindowPropertyWatch::~WindowPropertyWatch()
{
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool WindowPropertyWatch::nativeEventFilter(const QByteArray& eventType, [[maybe_unused]] void* message,
                                            qintptr* /*result*/)
{
#ifdef HAVE_XCB_EVENTS
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit only marks an event sent by a client, so 0x9C counts as 0x1C, the property
    // notification.
    if ((event->response_type & ~0x80) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto* change = static_cast<const xcb_property_notify_event_t*>(message);
    // The created flag is tested first because winId() would itself create a missing native
    // window.
    if (window_->testAttribute(Qt::WA_WState_Created) && change->window == window_->winId())
        // Queued: Qt handles the event itself only after this filter.
        QMetaObject::invokeMethod(this, &WindowPropertyWatch::propertyChanged, Qt::QueuedConnection);
#else
    Q_UNUSED(eventType)
#endif
    return false;
}
