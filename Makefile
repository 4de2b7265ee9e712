# Entry points for building, running and testing. Every target installs what is missing first.
JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan
HEIGHT ?= 960
# Warnings are errors in CI (CI=true, as CI services set it); WERROR=ON or OFF asks for it anywhere,
# and both builds are then reconfigured to match. Otherwise a build folder keeps what it has (OFF
# when new), like any CMake option.
WERROR ?= $(if $(filter true,$(CI)),ON)

.PHONY: all deps build run test test-fast test-asan bench assets format install clean

all: build

deps:
	@bash tools/install-deps.sh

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

test: test-fast test-asan

bench: build
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; $$b; done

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
	rm -rf $(BUILD) $(ASAN_BUILD)
