# The two commands of the README: `make run` and `make test`. Both install what is
# missing, configure and build; the build folder is build/<type>.
BUILD_TYPE ?= Release
BUILD_DIR  ?= build/$(BUILD_TYPE)
JOBS       ?= $(shell nproc)
# CI builds each folder as a few large units (about three times less compiler
# work on a clean machine); day-to-day builds keep one unit per file for quick
# rebuilds. `make test CI=true` builds as CI does.
UNITY      ?= $(if $(CI),ON,OFF)
CMAKE_UNITY := -DCMAKE_UNITY_BUILD=$(UNITY) -DCMAKE_UNITY_BUILD_BATCH_SIZE=16
GAME       := $(BUILD_DIR)/cranky-nanu
PREFIX     ?= /usr/local

.PHONY: all deps configure build run test test-asan test-asan-ci fuzz soak soak-short bench install package package-check clean \
        deps-arm64 build-arm64 test-arm64 test-arm64-ci compare-arm64

all: build

deps:
	@bash tools/setup-deps.sh

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_UNITY) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "No display found; to run without a window: $(GAME) --headless --frames 600 --screenshot shot.png"; \
	else \
	  $(GAME); \
	fi

test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# The same tests under AddressSanitizer and UndefinedBehaviorSanitizer.
test-asan:
	@$(MAKE) --no-print-directory test BUILD_TYPE=Asan

# CI's sanitizer pass: all but the long whole-run tests, which its Release pass runs.
test-asan-ci:
	@$(MAKE) --no-print-directory build BUILD_TYPE=Asan
	@cd build/Asan && ctest --output-on-failure -j $(JOBS) -E "$$(bash $(CURDIR)/tools/long-tests.sh)"

# The same sources cross-built for 64-bit ARM (the phone's processor); the tests
# run under qemu's user-mode emulator.
ARM64_DIR := build/arm64-$(BUILD_TYPE)

deps-arm64:
	@bash tools/setup-deps-arm64.sh

build-arm64: deps-arm64
	@cmake -S . -B $(ARM64_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_UNITY) \
	  -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/toolchains/aarch64-linux-gnu.cmake >/dev/null
	@cmake --build $(ARM64_DIR) -j $(JOBS)

test-arm64: build-arm64
	@cd $(ARM64_DIR) && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ctest --output-on-failure -j $(JOBS)

# The part CI runs under the emulator: the engine's tests and the run's.
test-arm64-ci: build-arm64
	@cd $(ARM64_DIR) && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
	  ctest --output-on-failure --no-tests=error -j $(JOBS) -R "$$(bash $(CURDIR)/tools/arm64-ci-tests.sh)"

# Three autoplay runs on both processors, summaries side by side.
compare-arm64: build build-arm64
	@bash tools/compare-arm64.sh $(GAME) $(ARM64_DIR)/cranky-nanu

# Each figure beside its baseline measured in the same run, and their ratio.
# The fuzz targets (clang), FUZZ_SECONDS each (default 15).
fuzz: deps
	@JOBS=$(JOBS) bash tools/run-fuzz.sh

# An hour (SOAK_SECONDS) of simulated play under the sanitizers, checked flat.
soak:
	@$(MAKE) --no-print-directory build BUILD_TYPE=Asan
	@bash tools/run-soak.sh build/Asan

bench:
	@$(MAKE) --no-print-directory build BUILD_TYPE=Release
	@$(BUILD_DIR)/bench/bench_ratios
	@$(BUILD_DIR)/bench/bench_editor

# The finer benchmarks of single parts (Google Benchmark tables).
bench-detail:
	@$(MAKE) --no-print-directory build BUILD_TYPE=Release
	@for b in $(BUILD_DIR)/bench/bench_*; do [ "$$b" = $(BUILD_DIR)/bench/bench_ratios ] || $$b; done

# The game, its content, desktop entry, icon and AppStream metadata under PREFIX
# (DESTDIR is honoured); `make package` builds the Debian package in the build folder.
install: build
	@DESTDIR=$(DESTDIR) cmake --install $(BUILD_DIR) --prefix $(PREFIX)

package: build
	@cd $(BUILD_DIR) && cpack -G DEB

# The package installed into a fresh dpkg root, run there, and removed.
package-check: package
	@bash dist/check-package.sh $(BUILD_DIR)/cranky-nanu_*.deb

clean:
	rm -rf build
