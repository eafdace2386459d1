from hello import greet


def test_greet():
    assert greet("brolt") == "Hello, brolt!"
