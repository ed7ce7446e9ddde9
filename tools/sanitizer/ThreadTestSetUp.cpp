// Built into each test program of the thread-sanitized tree only.
#include <opencv2/core/utility.hpp>

#include <thread>

namespace cv {

// OpenCV's parallel loops run on TBB's workers, which are not instrumented: each row a loop writes
// would look unordered with the caller that reads it after the loop, and checking those reports
// slows a test to a crawl. This definition takes the place of OpenCV's: every loop runs on its
// calling thread.
void parallel_for_(const Range& range, const ParallelLoopBody& body, double)
{
    body(range);
}

} // namespace cv

namespace {

// The sanitizer starts a thread of its own with the process's first thread; started here, before
// any test, it is already there when a test counts the threads it leaves behind.
const bool sanitizerThreadStarted = [] {
    std::thread([] {}).join();
    return true;
}();

} // namespace
