#include "engine/core/log.hpp"
int main() { engine::Log::Info("stub"); return 0; }
