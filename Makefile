# The front door: `make run` and `make test` do all the set-up themselves.

BUILD      ?= build
BUILD_ASAN ?= build-asan
BUILD_TSAN ?= build-tsan
JOBS       ?= $(shell nproc)
CMAKE_FLAGS ?=

BUILD_FUZZ ?= build-fuzz
FUZZ_SECONDS ?= 60
SOAK_SECONDS ?= 600
PREFIX ?= /usr/local

# ccache (when installed, see CMakeLists.txt) shares its cache between clones:
# paths under the checkout are hashed relative to it, so a fresh clone in
# another folder reuses what an earlier build compiled.
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1

.PHONY: run test test-fast test-sanitize bench soak fuzz deps build clean format package install

deps:
	@sh tools/install-deps.sh

$(BUILD)/build.ninja: CMakeLists.txt | deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@if [ -z "$$DISPLAY$$WAYLAND_DISPLAY$$QT_QPA_PLATFORM" ]; then \
	  echo "The program needs a graphical display and none is set (DISPLAY is empty)."; \
	  echo "Run it on a desktop, or under a virtual display:  xvfb-run -a $(BUILD)/bin/satellite"; \
	  exit 1; \
	fi
	$(BUILD)/bin/satellite

# Every test: the normal build, then again with the address and undefined-
# behaviour sanitizers, then the thread tests under the thread sanitizer.
test: test-fast test-sanitize

test-fast: build
	ctest --test-dir $(BUILD) --output-on-failure --no-tests=error -j $(JOBS)

test-sanitize: deps
	cmake -S . -B $(BUILD_ASAN) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKORVANE_SANITIZE=address,undefined $(CMAKE_FLAGS)
	cmake --build $(BUILD_ASAN) -j $(JOBS)
	ctest --test-dir $(BUILD_ASAN) --output-on-failure --no-tests=error -j $(JOBS)
	cmake -S . -B $(BUILD_TSAN) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKORVANE_SANITIZE=thread -DKORVANE_GUI=OFF $(CMAKE_FLAGS)
	cmake --build $(BUILD_TSAN) -j $(JOBS)
	ctest --test-dir $(BUILD_TSAN) --output-on-failure --no-tests=error -L thread

bench: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANE_BENCH=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)
	@for b in $(BUILD)/bench/*_bench; do QT_QPA_PLATFORM=offscreen "$$b" || exit 1; done

# Ten minutes of metering with the tone and filters coming and going; memory,
# threads and open files must not grow.
soak: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANE_BENCH=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD) --target soak -j $(JOBS)
	$(BUILD)/bench/soak --seconds $(SOAK_SECONDS)

# Every parser of outside input under libFuzzer, FUZZ_SECONDS each.
fuzz: deps
	@sh tools/install-deps.sh tools/packages.txt tools/packages-fuzz.txt
	cmake -S fuzz -B $(BUILD_FUZZ) -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(BUILD_FUZZ) --target fuzz_all -j $(JOBS)
	sh fuzz/run_fuzz.sh $(BUILD_FUZZ)/bin $(BUILD_FUZZ)/run $(FUZZ_SECONDS)

# The Debian package, korvane_<version>_<arch>.deb in $(BUILD)/: the program
# folder under /usr/lib/korvane, /usr/bin/korvane, the menu entry, icons,
# AppStream data and the manual page.
package: build
	cd $(BUILD) && cpack -G DEB

# The same files without a package, under PREFIX (make install PREFIX=$$HOME/.local).
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

format:
	find app cli common geometry platform plugins sun tuner tests bench fuzz -name '*.[ch]' -o -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(BUILD_ASAN) $(BUILD_TSAN) $(BUILD_FUZZ)
