# The two set-up commands of the README:
#   make play   installs what is missing, builds, and plays the demo game
#   make test   installs what is missing, builds, and runs every test
# (also under AddressSanitizer and UndefinedBehaviorSanitizer, then every
# fuzz target for a short while).
JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan

FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_SMOKE_SECONDS ?= 20

.PHONY: deps build play test test-asan bench fuzz fuzz-build fuzz-smoke clean deb

deps:
	@bash scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

# Only the player and the demo: no test programs before the game.
play: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS) --target kestrelite demo_game
	bash scripts/play.sh $(BUILD)

# A Debian package of the player: build/kestrelite_VERSION_ARCH.deb, for
# `sudo apt install ./build/kestrelite_*.deb`.
deb: build
	cd $(BUILD) && cpack -G DEB

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	$(MAKE) test-asan
	$(MAKE) fuzz-smoke

test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DKL_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j $(JOBS)

bench: build
	bash bench/run.sh

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)

# The libFuzzer targets of fuzz/ (no Qt; Debian's clang-16 and
# libclang-rt-16-dev: clang 14 cannot compile libstdc++'s std::expected).
fuzz-build: deps
	CC=clang-16 CXX=clang++-16 cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKL_FUZZ=ON \
		-DKL_WITH_QT=OFF -DKL_FUZZ_SECONDS=$(FUZZ_SECONDS)
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets

# Every target side by side for FUZZ_SECONDS each; fails on a crash, a hang
# or a target that does not build (fuzz/run.sh says which and keeps the input).
fuzz: fuzz-build
	bash fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# The short run make test ends with: long enough to catch a target that no
# longer builds or that crashes at once.
fuzz-smoke: fuzz-build
	bash fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SMOKE_SECONDS)
