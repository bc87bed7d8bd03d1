# Short driver around CMake. `make run` and `make test` set up everything they need.
JOBS ?= $(shell nproc)
BUILD := build
SAN_BUILD := build-sanitize
BENCH_BUILD := build-bench
FUZZ_BUILD := build-fuzz
FUZZ_SECONDS ?= 60
# Extra CMake settings for the test builds; CI passes -DFARO_WERROR=ON.
FARO_CMAKE_ARGS ?=

.PHONY: all deps build run run-viewer test sanitize bench fuzz format clean

all: build

deps:
	@scripts/install-deps

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(FARO_CMAKE_ARGS)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

define need_display
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "Kein Bildschirm gefunden (DISPLAY ist leer): ohne Fenster hilft das Kommandozeilenwerkzeug $(BUILD)/cli/faro --help"; \
	  exit 1; \
	fi; \
	if [ -z "$$WAYLAND_DISPLAY" ] && command -v xdpyinfo >/dev/null && ! xdpyinfo >/dev/null 2>&1; then \
	  echo "Bildschirm $$DISPLAY antwortet nicht: ohne Fenster hilft das Kommandozeilenwerkzeug $(BUILD)/cli/faro --help"; \
	  exit 1; \
	fi
endef

# Each program builds only itself and faro (which the no-display message offers); `make test` builds the rest.
run: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target Farolin faro
	$(need_display)
	$(BUILD)/converter/Farolin

run-viewer: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target Farolook faro
	$(need_display)
	$(BUILD)/viewer/Farolook

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

sanitize: deps
	cmake -S . -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DFARO_SANITIZE=ON $(FARO_CMAKE_ARGS)
	cmake --build $(SAN_BUILD) -j $(JOBS)
	ctest --test-dir $(SAN_BUILD) --output-on-failure -j $(JOBS)

bench: deps
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
	  -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DFARO_BENCH=ON -DBUILD_TESTING=OFF
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	bench/run-all $(BENCH_BUILD)

fuzz: deps
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ -DFARO_FUZZ=ON -DBUILD_TESTING=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_quelle fuzz_bild fuzz_wandlung
	mkdir -p fuzz-out/corpus fuzz-out/bild-corpus fuzz-out/wandlung-corpus
	$(FUZZ_BUILD)/tests/fuzz/fuzz_quelle -max_total_time=$(FUZZ_SECONDS) -artifact_prefix=fuzz-out/ fuzz-out/corpus tests/fuzz/seeds
	$(FUZZ_BUILD)/tests/fuzz/fuzz_bild -max_total_time=$(FUZZ_SECONDS) -artifact_prefix=fuzz-out/bild- fuzz-out/bild-corpus tests/fuzz/bild-seeds tests/fuzz/bild-funde
	$(FUZZ_BUILD)/tests/fuzz/fuzz_wandlung -max_total_time=$(FUZZ_SECONDS) -artifact_prefix=fuzz-out/wandlung- fuzz-out/wandlung-corpus tests/fuzz/wandlung-seeds

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(BENCH_BUILD) $(FUZZ_BUILD)
