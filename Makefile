# The two commands of the README: `make run` and `make test`. Both install what is missing.
PRESET ?= default
BUILD_DIR := build/$(PRESET)
JOBS ?= $(shell nproc)

.PHONY: all deps configure build test run demo bench fuzz asan deb deb-check install-check clean

all: build

deps:
	./scripts/install-deps

configure: deps
	cmake --preset $(PRESET)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

run: build
	./scripts/run $(BUILD_DIR)

demo: build
	./scripts/demo $(BUILD_DIR)

bench: deps
	cmake --preset release -DTARNBAY_BUILD_BENCH=ON
	cmake --build build/release -j $(JOBS)
	./scripts/run-benchmarks build/release

asan: deps
	cmake --preset asan
	cmake --build build/asan -j $(JOBS)
	ctest --test-dir build/asan --output-on-failure -j $(JOBS)

fuzz: deps
	cmake --preset fuzz
	cmake --build build/fuzz -j $(JOBS) --target fuzzers
	./scripts/run-fuzzers build/fuzz $(FUZZ_SECONDS)

# The Debian package of both programs, from the optimised build; prints its path.
deb: deps
	cmake --preset release -DTARNBAY_BUILD_BENCH=OFF
	cmake --build build/release -j $(JOBS)
	rm -f build/release/tarnbay_*.deb
	cd build/release && cpack -G DEB
	@ls build/release/tarnbay_*.deb

# Validators and lintian on that package (errors fail; warnings are shown).
deb-check: deb
	./scripts/check-package build/release

# The package installed, run as an ordinary user and purged on a fresh Debian 12 chroot
# (needs root, mounts and the Debian package registry; says so and is skipped without them).
install-check: deb
	./scripts/install-check $$(ls build/release/tarnbay_*.deb) || [ $$? -eq 77 ]

clean:
	rm -rf build
