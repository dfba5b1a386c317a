#pragma once

#include <functional>

namespace quarnel::engine {

// Number of job threads that have not finished yet (their completion report may already have
// been made). Lets callers and tests check that no job thread outlives its work.
int running_job_count();

namespace detail {

// Runs the body on a thread of its own and returns at once. The body must not throw.
void start_job_thread(std::function<void()> body);

} // namespace detail

} // namespace quarnel::engine
