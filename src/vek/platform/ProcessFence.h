#pragma once

namespace VEK::Platform {

/// Whether the system offers `FenceAllThreads`.
bool CanFenceAllThreads();

/// Has every thread of the process pass a full memory fence. Code that seldom runs can so pay for
/// the fence that code which often runs leaves out. False when it could not be done.
bool FenceAllThreads();

}  // namespace VEK::Platform
