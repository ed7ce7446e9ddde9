// Built into each test program of the thread-sanitized tree only.
#include <opencv2/core/utility.hpp>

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
