#pragma once
// Files written whole on a worker thread, in the order asked, so that the frame asking
// never waits on the disk (a durable write and its rename took 8-28 ms on a desktop disk).
#include <functional>
#include <string>

namespace engine::BackgroundWrites {

// Writes text to path as Files::WriteTextAtomic does (a temporary file made durable, then
// renamed over the old one), creating the folder first. done(ok) runs on the worker after
// the write; with no thread to spare, the write and done run at once.
void WriteAtomic(std::string path, std::string text, std::function<void(bool ok)> done = {});

// Waits until everything asked so far is written; what reads those files calls it first.
void Finish();

}  // namespace engine::BackgroundWrites
