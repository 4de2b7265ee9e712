# Entry points for building, running and testing. Every target installs what is missing first.
JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan
PORTABLE_BUILD ?= build-portable
HEIGHT ?= 960
# Warnings are errors in CI (CI=true, as CI services set it); WERROR=ON or OFF asks for it anywhere,
# and both builds are then reconfigured to match. Otherwise a build folder keeps what it has (OFF
# when new), like any CMake option.
WERROR ?= $(if $(filter true,$(CI)),ON)

.PHONY: all deps build run test test-fast test-asan test-portable test-web bench bench-web assets format \
  install clean deps-web web web-serve

all: build

# The Debian packages, then SDL2_image and SDL2_ttf built once from Debian's sources (build-libs/).
deps:
	@bash tools/install-deps.sh
	@bash tools/libs/build-libs.sh native

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPIPPALO_UNITY=ON -DPIPPALO_WERROR=$(or $(WERROR),OFF)

# Reconfigures a build folder whose PIPPALO_WERROR differs from a WERROR given.
werror-matches = $(if $(WERROR),grep -qx 'PIPPALO_WERROR:BOOL=$(WERROR)' $(1)/CMakeCache.txt \
  || cmake -S . -B $(1) -DPIPPALO_WERROR=$(WERROR),true)

build: deps $(BUILD)/CMakeCache.txt
	@$(call werror-matches,$(BUILD))
	cmake --build $(BUILD) -j $(JOBS)

# Without a display the demo player plays one game headless (a game with fever times runs well past
# its 60 clock seconds, hence the generous limit) and prints its result.
run: build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "No display found: the demo player plays one game headless instead (screenshot in $(BUILD)/demo.png)."; \
	  ./$(BUILD)/pippalo --headless --autoplay --games 1 --seconds 600 --height $(HEIGHT) --screenshot $(BUILD)/demo.png; \
	  echo "To play yourself, run 'make run' where a display is available (DISPLAY or WAYLAND_DISPLAY set), or ./$(BUILD)/pippalo there; add --autoplay to watch the demo player."; \
	else ./$(BUILD)/pippalo --height $(HEIGHT); fi

test-fast: build
	cd $(BUILD) && ctest -j $(JOBS) --output-on-failure

$(ASAN_BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DPIPPALO_SANITIZE=ON -DPIPPALO_BENCH=OFF -DPIPPALO_UNITY=ON \
	  -DPIPPALO_WERROR=$(or $(WERROR),OFF)

test-asan: deps $(ASAN_BUILD)/CMakeCache.txt
	@$(call werror-matches,$(ASAN_BUILD))
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp ctest -j $(JOBS) --output-on-failure

# The rasterizer's portable pixel loops, which a build without x86 SIMD (WebAssembly) runs and no other
# x86-64 build compiles: the engine core's tests built with them must meet the same picture digests as
# SSE2 and AVX2 do. Only that suite is built (about 20 s on two cores), so only its tests run: the
# ones with a dot in their names, as GoogleTest's are named.
$(PORTABLE_BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(PORTABLE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPIPPALO_PORTABLE_PIXELS=ON -DPIPPALO_BENCH=OFF \
	  -DPIPPALO_UNITY=ON -DPIPPALO_WERROR=$(or $(WERROR),OFF)

test-portable: deps $(PORTABLE_BUILD)/CMakeCache.txt
	@$(call werror-matches,$(PORTABLE_BUILD))
	cmake --build $(PORTABLE_BUILD) -j $(JOBS) --target engine_core_tests
	cd $(PORTABLE_BUILD) && ctest -j $(JOBS) --output-on-failure -R '\.'


# The browser build: the page in $(WEB_BUILD)/dist/ (static files for any static web server) and
# the headless game for node in $(WEB_BUILD)/node/pippalo.js. Emscripten, chromium and the libraries
# built for wasm from Debian's sources (once, kept in build-libs/) come first.
WEB_BUILD ?= build-web
deps-web:
	@bash tools/web/install-deps.sh
	@bash tools/libs/build-libs.sh wasm

$(WEB_BUILD)/CMakeCache.txt: | deps-web
	NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DPIPPALO_UNITY=ON -DPIPPALO_WERROR=$(or $(WERROR),OFF)

web: deps-web $(WEB_BUILD)/CMakeCache.txt
	@$(call werror-matches,$(WEB_BUILD))
	NODE_PATH=/usr/share/nodejs cmake --build $(WEB_BUILD) -j $(JOBS)

# Serves the page on http://127.0.0.1:8080/ (WEB_PORT=N for another port).
WEB_PORT ?= 8080
web-serve: web
	node tools/web/serve.js $(WEB_BUILD)/dist $(WEB_PORT)

# The browser build's tests: the page in chromium as a phone, and the node build against the desktop's.
test-web: web build
	node tests/web/run.js --dist $(WEB_BUILD)/dist --node $(WEB_BUILD)/node/pippalo.js --native $(BUILD)/pippalo


test: test-fast test-asan test-portable test-web

# Stops and fails at the first benchmark that fails its own checks (a wrong picture, a run that
# did not finish), naming it and its exit code.
bench: build
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; $$b || { rc=$$?; echo "$$b failed (exit $$rc)" >&2; exit $$rc; }; done

# The page on a phone profile with a 4x slower CPU: frames, the main thread's load, start-up, sizes.
bench-web: web
	node bench/web/bench.js --dist $(WEB_BUILD)/dist

# Regenerates res/ (the framework's debug button included) with the deterministic asset generator, then
# shows what changed; a second run changes nothing. Its own packages install on first use.
ASSETS_BUILD ?= $(BUILD)/assets
assets:
	@bash tools/assetgen/install-deps.sh
	@/usr/bin/python3 tools/assetgen/assetgen.py --root . --build $(ASSETS_BUILD)
	@echo "Changed by this run (git status of res/ and dist/icons):"
	@git status --short -- res dist/icons

# Installs the game under PREFIX as a desktop game: bin/pippalo, its assets in share/pippalo, the
# desktop entry, the icons and the AppStream metainfo. DESTDIR stages it for a package.
PREFIX ?= /usr/local
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)" --strip

format: deps
	find engine native shell src tests bench fuzz \( -name '*.cpp' -o -name '*.h' -o -name '*.inc' \) -not -path '*/corpus/*' -print0 | xargs -0 clang-format -i

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(PORTABLE_BUILD) $(WEB_BUILD)
