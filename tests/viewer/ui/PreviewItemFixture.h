/*
 * Lets tests of preview items decide when a raster arrives and play the mouse. HeldRasters parks
 * each request on a promise until the test answers or fails it by index, while CountedRasters
 * passes requests on to the shared source and counts them. The sources of both capture `this`, so
 * they may be called only while that object lives. PreviewItemTest shows a scene in a view, sends
 * clicks and drags to the viewport, and runs the event loop through HeldRasters::settle() so that
 * queued reactions happen before a test checks them.
 */
#pragma once

#include "base/Cancellation.h"
#include "viewer/PreviewRasterSource.h"

#include "support/EventLoopWait.h"

#include <QFuture>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPromise>
#include <QTest>

#include <qcoro/qcorofuture.h>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

// Raster requests held back until the test answers them.
struct HeldRasters {
    struct Request {
        // Lets a test see whether cancellation was asked for. Nothing here acts on it, so a
        // cancelled request can still be answered.
        std::stop_token stop;
        std::shared_ptr<QPromise<std::optional<OverlayRaster>>> promise;
    };
    // Title and graphic requests share this list in order of arrival; its positions are the
    // indexes that answer() and fail() take.
    QList<Request> requests;
    QList<PreviewTitleRenderInput> titles;
    QList<PreviewGraphicRenderInput> graphics;

    HeldRasters() = default;
    HeldRasters(const HeldRasters&) = delete;
    HeldRasters& operator=(const HeldRasters&) = delete;
    // Answers what is left, so no request resumes without a result.
    ~HeldRasters()
    {
        for (const Request& request : requests) {
            if (!request.promise->future().isFinished()) {
                request.promise->addResult(std::nullopt);
                request.promise->finish();
            }
        }
    }

    PreviewRasterSource source()
    {
        return {[this](PreviewTitleRenderInput input, std::stop_token stop) {
                    titles.append(input);
                    return hold(std::move(stop));
                },
                [this](PreviewGraphicRenderInput input, std::stop_token stop) {
                    graphics.append(input);
                    return hold(std::move(stop));
                }};
    }

    // A full-frame raster of one colour at `pixels`.
    static OverlayRaster solid(QSize pixels, QColor color)
    {
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(color);
        return {image, {0, 0}, pixels};
    }

    // `index` must name a request that is not finished yet. std::nullopt completes the request
    // without an image.
    void answer(int index, std::optional<OverlayRaster> raster)
    {
        requests[index].promise->addResult(std::move(raster));
        requests[index].promise->finish();
        settle();
    }
    void fail(int index, std::exception_ptr error)
    {
        requests[index].promise->setException(error);
        requests[index].promise->finish();
        settle();
    }
    // Runs several rounds because handling one event can post another. It does not wait for work
    // on other threads; that needs waitUntil().
    static void settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

private:
    PreviewRasterSource::Result hold(std::stop_token stop)
    {
        // A QPromise can only be moved, so it is shared to keep Request copyable.
        auto promise = std::make_shared<QPromise<std::optional<OverlayRaster>>>();
        promise->start();
        requests.append({std::move(stop), promise});
        return wait(promise->future());
    }
    // Takes the future by value: the suspended coroutine owns its copy and needs nothing from this
    // object.
    static PreviewRasterSource::Result wait(QFuture<std::optional<OverlayRaster>> future)
    {
        co_return co_await future;
    }
};

// The real worker, counting its requests.
struct CountedRasters {
    int titles = 0;
    int graphics = 0;

    PreviewRasterSource source()
    {
        // Captured by value in both lambdas, so it outlasts this call.
        const PreviewRasterSource shared = PreviewRasterSource::shared();
        return {[this, shared](PreviewTitleRenderInput input, std::stop_token stop) {
                    ++titles;
                    return shared.title(std::move(input), std::move(stop));
                },
                [this, shared](PreviewGraphicRenderInput input, std::stop_token stop) {
                    ++graphics;
                    return shared.graphic(std::move(input), std::move(stop));
                }};
    }
};

// A preview of `size` shown one to one in a view: scene points are viewport points.
class PreviewItemTest : public ::testing::Test {
protected:
    void showPreview(QSize size)
    {
        scene.setSceneRect(0, 0, size.width(), size.height());
        scene.addRect(0, 0, size.width(), size.height(), Qt::NoPen, QColor(40, 44, 52))->setZValue(-2);
        // A frame or scroll bar would take room from the viewport and break the match between
        // scene and viewport points.
        view.setFrameShape(QFrame::NoFrame);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setAlignment(Qt::AlignLeft | Qt::AlignTop);
        view.setRenderHint(QPainter::Antialiasing);
        view.setFixedSize(size);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    static QPoint at(Geometry::Point p) { return QPoint(int(std::lround(p.x)), int(std::lround(p.y))); }
    static QPoint at(QPointF p) { return p.toPoint(); }

    void click(QPoint p) { QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, p); }
    void doubleClick(QPoint p)
    {
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, p);
        HeldRasters::settle();
    }
    void drag(QPoint from, QPoint to)
    {
        QTest::mousePress(view.viewport(), Qt::LeftButton, {}, from);
        // Goes a quarter of the way first: a drag of 100 arrives as a move to 25 and then one to
        // 100.
        QTest::mouseMove(view.viewport(), from + (to - from) / 4);
        HeldRasters::settle();
        QTest::mouseMove(view.viewport(), to);
        HeldRasters::settle();
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, to);
        HeldRasters::settle();
    }

    // Declared before the view, which points to it and is therefore destroyed first.
    QGraphicsScene scene;
    QGraphicsView view{&scene};
};
