# Two commands matter:
#   make play   install what is missing, build, and start the game
#   make test   install what is missing, build with sanitizers, run every test
BUILD      ?= build
TEST_BUILD ?= build-test
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)

# Debian packages for building, playing and testing.
PKGS = build-essential cmake pkg-config libsdl2-dev libpng-dev libgtest-dev \
       libbenchmark-dev xvfb xauth xdotool x11-apps python3

SUDO = $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: all deps build play test bench measure clean

all: build

deps:
	@missing=$$(for p in $(PKGS); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing: $$missing"; \
	  $(SUDO) apt-get update && $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y $$missing; \
	fi

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j $(JOBS)

play: build
	./$(BUILD)/tintpuzzler

test: deps
	cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=Debug -DTINT_SANITIZE=ON
	cmake --build $(TEST_BUILD) -j $(JOBS)
	cd $(TEST_BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	./$(BUILD)/tintpuzzler-bench

# Start-up, memory, threads, idle CPU and key latency of the window under Xvfb.
measure: build
	bench/startup/measure.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(TEST_BUILD)
