# Short driver around CMake. `make run` and `make test` set up everything they need.
JOBS ?= $(shell nproc)
BUILD := build
SAN_BUILD := build-sanitize
BENCH_BUILD := build-bench
FUZZ_BUILD := build-fuzz
FUZZ_SECONDS ?= 60
BENCH_ARGS := -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DFARO_BENCH=ON -DBUILD_TESTING=OFF
FUZZ_ARGS := -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ -DFARO_FUZZ=ON -DBUILD_TESTING=OFF
# Extra CMake settings for the test builds; CI passes -DFARO_WERROR=ON.
FARO_CMAKE_ARGS ?=
# The C and C++ sources that clang-format keeps; the fuzz seeds are C image sources, data.
QUELLEN = $$(git ls-files '*.cpp' '*.h' '*.c' ':!:tests/fuzz/seeds/*')

.PHONY: all deps configure build run run-viewer test sanitize bench fuzz format format-check clean

all: build

deps:
	@scripts/install-deps

# $(call konfigurieren,FOLDER,ARGUMENTS) configures FOLDER when it is new or was configured with other
# arguments. FOLDER/cmake-args keeps the arguments of its last configure; a change starts from a fresh
# cache (cmake --fresh), so a setting dropped from the arguments is dropped from the build too. The
# objects stay and are rebuilt only where their flags changed.
define konfigurieren
	@mkdir -p $(1)
	@printf '%s\n' '$(subst ','\'',$(strip $(2)))' > $(1)/cmake-args.neu
	@if [ -f $(1)/CMakeCache.txt ] && cmp -s $(1)/cmake-args.neu $(1)/cmake-args; then \
	  rm $(1)/cmake-args.neu; \
	else \
	  echo 'cmake --fresh -S . -B $(1) $(subst ','\'',$(2))'; \
	  cmake --fresh -S . -B $(1) $(2) && mv $(1)/cmake-args.neu $(1)/cmake-args; \
	fi
endef

configure: deps
	$(call konfigurieren,$(BUILD),-DCMAKE_BUILD_TYPE=Release $(FARO_CMAKE_ARGS))

build: configure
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
run: configure
	cmake --build $(BUILD) -j $(JOBS) --target Farolin faro
	$(need_display)
	$(BUILD)/converter/Farolin

run-viewer: configure
	cmake --build $(BUILD) -j $(JOBS) --target Farolook faro
	$(need_display)
	$(BUILD)/viewer/Farolook

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

sanitize: deps
	$(call konfigurieren,$(SAN_BUILD),-DCMAKE_BUILD_TYPE=Debug -DFARO_SANITIZE=ON $(FARO_CMAKE_ARGS))
	cmake --build $(SAN_BUILD) -j $(JOBS)
	ctest --test-dir $(SAN_BUILD) --output-on-failure -j $(JOBS)

bench: deps
	$(call konfigurieren,$(BENCH_BUILD),$(BENCH_ARGS))
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	bench/run-all $(BENCH_BUILD)

fuzz: deps
	$(call konfigurieren,$(FUZZ_BUILD),$(FUZZ_ARGS))
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_quelle fuzz_bild
	mkdir -p fuzz-out/corpus fuzz-out/bild-corpus
	$(FUZZ_BUILD)/tests/fuzz/fuzz_quelle -max_total_time=$(FUZZ_SECONDS) -artifact_prefix=fuzz-out/ fuzz-out/corpus tests/fuzz/seeds
	$(FUZZ_BUILD)/tests/fuzz/fuzz_bild -max_total_time=$(FUZZ_SECONDS) -artifact_prefix=fuzz-out/bild- fuzz-out/bild-corpus tests/fuzz/bild-seeds tests/fuzz/bild-funde

format:
	clang-format -i $(QUELLEN)

# What CI runs: fails on the first source that `make format` would change.
format-check:
	clang-format --dry-run -Werror $(QUELLEN)

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(BENCH_BUILD) $(FUZZ_BUILD)
