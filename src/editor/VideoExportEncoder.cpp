#include "VideoExportEncoder.h"

#include "render/export/VideoEncodeJob.h"

#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <exception>

namespace {

class EncodeJobEncoder final : public VideoExportEncoder {
public:
    QCoro::Task<> run(VideoRenderPlan plan, QUrl url, std::function<void(double)> progress,
                      std::stop_token stop) override
    {
        const std::shared_ptr<VideoEncodeJob> job = m_job;
        // The future is made in a statement of its own: g++ 12 destroys a closure that is a
        // temporary of a co_await expression twice.
        const QFuture<std::exception_ptr> future = QtConcurrent::run([=]() -> std::exception_ptr {
            try {
                job->run(plan, url, progress, stop);
            } catch (...) {
                return std::current_exception();
            }
            return nullptr;
        });
        if (const std::exception_ptr failure = co_await future)
            std::rethrow_exception(failure);
    }

    void cancel() override { m_job->cancel(); }

private:
    std::shared_ptr<VideoEncodeJob> m_job = std::make_shared<VideoEncodeJob>();
};

} // namespace

VideoExportEncoder::Factory VideoExportEncoder::jobs()
{
    return [] { return std::make_shared<EncodeJobEncoder>(); };
}
